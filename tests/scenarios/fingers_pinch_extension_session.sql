-- After the session: one accepted run of each exercise, each results string field by
-- field, and the session finished.
CREATE TEMP VIEW estaSesion AS
    SELECT s.* FROM Sesion s JOIN User u ON u.idUser = s.idUser WHERE u.nombre = 'Pedro Sanz Mora';
CREATE TEMP VIEW campos AS
    WITH RECURSIVE partes(idEjercicio, n, resto, campo) AS (
        SELECT idEjercicio, -1, resultados, NULL FROM Ejercicio WHERE idSesion = (SELECT idSesion FROM estaSesion)
        UNION ALL
        SELECT idEjercicio, n + 1, substr(resto, instr(resto, ';') + 1), substr(resto, 1, instr(resto, ';') - 1)
        FROM partes WHERE instr(resto, ';') > 0)
    SELECT idEjercicio, n, campo FROM partes WHERE n >= 0;
CREATE TEMP VIEW esperado(idEjercicio, n, campo) AS VALUES
    -- Finger movements: taps of thumb to little (the thumb 5, the index 3, the middle
    -- finger tested never), the five repetition counts, the false positives.
    (1, 0, '5'), (1, 1, '3'), (1, 2, '0'), (1, 3, '0'), (1, 4, '0'),
    (1, 5, '1'), (1, 6, '1'), (1, 7, '0'), (1, 8, '0'), (1, 9, '0'),
    (1, 10, '0'),
    -- Pinch at 192.772 pixels per inch: the index 100 to 500 pixels (1.3 to 6.6 cm), the
    -- middle finger 400 (5.3 cm); minima, maxima, repetitions, broken contacts.
    (2, 0, '1.3'), (2, 1, '5.3'), (2, 2, '0'), (2, 3, '0'),
    (2, 4, '6.6'), (2, 5, '5.3'), (2, 6, '0'), (2, 7, '0'),
    (2, 8, '1'), (2, 9, '1'), (2, 10, '0'), (2, 11, '0'), (2, 12, '0'),
    (2, 13, '1'), (2, 14, '1'), (2, 15, '0'), (2, 16, '0'),
    -- Flexion-extension: the closed hand 4.2 cm², the wide one 55.5 cm² (the open one,
    -- 38.2, was both first), one repetition for the run, and 31 frames from the moves of
    -- the new minimum to those of the new maximum, delivered on their ticks.
    (3, 0, '4.2'), (3, 1, '55.5'), (3, 2, '1');

SELECT count(*) = 1 FROM estaSesion;
SELECT listaDeJuegos = '1;2;3;' AND brazo = 'D' AND finalizado = '1' FROM estaSesion;
SELECT count(*) = 3 FROM Ejercicio WHERE idSesion = (SELECT idSesion FROM estaSesion);
SELECT count(*) = 11 FROM campos WHERE idEjercicio = 1;
SELECT count(*) = 17 FROM campos WHERE idEjercicio = 2;
SELECT count(*) = 4 FROM campos WHERE idEjercicio = 3;
SELECT count(*) = (SELECT count(*) FROM esperado) FROM esperado e JOIN campos c USING (idEjercicio, n) WHERE c.campo = e.campo;
SELECT abs(CAST(campo AS REAL) - 31 / 60.0) < 1e-5 FROM campos WHERE idEjercicio = 3 AND n = 3;

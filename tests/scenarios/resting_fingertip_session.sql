-- After the session with a fingertip resting while the clinician pressed the controls:
-- one accepted run of the pinch and of the flexion-extension, each results string field
-- by field, with no value taken from a press on a control.
CREATE TEMP VIEW estaSesion AS
    SELECT s.* FROM Sesion s JOIN User u ON u.idUser = s.idUser WHERE u.nombre = 'Marta Gil Ros';
CREATE TEMP VIEW campos AS
    WITH RECURSIVE partes(idEjercicio, n, resto, campo) AS (
        SELECT idEjercicio, -1, resultados, NULL FROM Ejercicio WHERE idSesion = (SELECT idSesion FROM estaSesion)
        UNION ALL
        SELECT idEjercicio, n + 1, substr(resto, instr(resto, ';') + 1), substr(resto, 1, instr(resto, ';') - 1)
        FROM partes WHERE instr(resto, ';') > 0)
    SELECT idEjercicio, n, campo FROM partes WHERE n >= 0;
CREATE TEMP VIEW esperado(idEjercicio, n, campo) AS VALUES
    -- Pinch at 75.894 pixels per cm: the index 300 to 100 pixels (3.95 -> 4.0 and
    -- 1.32 -> 1.3 cm), the middle finger 400 to 300 (5.27 -> 5.3 and 4.0 cm); minima,
    -- maxima, the five repetition counts, and one broken contact each (its lift).
    (2, 0, '1.3'), (2, 1, '4'), (2, 2, '0'), (2, 3, '0'),
    (2, 4, '4'), (2, 5, '5.3'), (2, 6, '0'), (2, 7, '0'),
    (2, 8, '1'), (2, 9, '1'), (2, 10, '0'), (2, 11, '0'), (2, 12, '0'),
    (2, 13, '1'), (2, 14, '1'), (2, 15, '0'), (2, 16, '0'),
    -- Flexion-extension: the triangle of 5 x 5 cm (12.5 cm2) first, then of 10 x 8 cm
    -- (40 cm2); one repetition.
    (3, 0, '12.5'), (3, 1, '40'), (3, 2, '1');

SELECT count(*) = 1 FROM estaSesion;
SELECT listaDeJuegos = '2;3;' AND brazo = 'D' AND finalizado = '1' FROM estaSesion;
SELECT count(*) = 2 FROM Ejercicio WHERE idSesion = (SELECT idSesion FROM estaSesion);
SELECT count(*) = 17 FROM campos WHERE idEjercicio = 2;
SELECT count(*) = 4 FROM campos WHERE idEjercicio = 3;
SELECT count(*) = (SELECT count(*) FROM esperado) FROM esperado e JOIN campos c USING (idEjercicio, n) WHERE c.campo = e.campo;
-- From the minimum's touches (the landing, frame 1) to the maximum's (frame 31), delivered
-- on their ticks: 30 frames.
SELECT abs(CAST(campo AS REAL) - 30 / 60.0) < 1e-5 FROM campos WHERE idEjercicio = 3 AND n = 3;

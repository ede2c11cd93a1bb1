-- After the session: exactly the two accepted runs, each results string field by field,
-- the session finished, and its CSV file holding the last run's values.
CREATE TEMP VIEW estaSesion AS
    SELECT s.* FROM Sesion s JOIN User u ON u.idUser = s.idUser WHERE u.nombre = 'Laura Gómez Vidal';
-- The results strings split at ";" into numbered fields.
CREATE TEMP VIEW campos AS
    WITH RECURSIVE partes(idEjercicio, n, resto, campo) AS (
        SELECT idEjercicio, -1, resultados, NULL FROM Ejercicio WHERE idSesion = (SELECT idSesion FROM estaSesion)
        UNION ALL
        SELECT idEjercicio, n + 1, substr(resto, instr(resto, ';') + 1), substr(resto, 1, instr(resto, ';') - 1)
        FROM partes WHERE instr(resto, ';') > 0)
    SELECT idEjercicio, n, campo FROM partes WHERE n >= 0;

SELECT count(*) = 1 FROM estaSesion;
SELECT listaDeJuegos = '0;5;' AND brazo = 'I' AND finalizado = '1' FROM estaSesion;
SELECT count(*) = 2 FROM Ejercicio WHERE idSesion = (SELECT idSesion FROM estaSesion);
SELECT count(*) = 1 FROM Ejercicio WHERE idSesion = (SELECT idSesion FROM estaSesion) AND idEjercicio = 0;
SELECT count(*) = 1 FROM Ejercicio WHERE idSesion = (SELECT idSesion FROM estaSesion) AND idEjercicio = 5;
SELECT count(*) = 0 FROM Ejercicio WHERE idSesion <> (SELECT idSesion FROM estaSesion);

-- Tapping: 4 taps; 1 repetition; the reaction time from the countdown's zero at 3.49 s to
-- the first tap, delivered on the tick of frame 240 (4.0 s): 0.51 s; then every tap's
-- time: 0.51 s, 30, 15 and 60 frames of 1/60 s; the string ends with the last one.
SELECT count(*) = 7 FROM campos WHERE idEjercicio = 0;
SELECT campo = '4' FROM campos WHERE idEjercicio = 0 AND n = 0;
SELECT campo = '1' FROM campos WHERE idEjercicio = 0 AND n = 1;
SELECT abs(CAST(campo AS REAL) - 0.51) < 1e-5 FROM campos WHERE idEjercicio = 0 AND n = 2;
SELECT abs(CAST(campo AS REAL) - 0.51) < 1e-5 FROM campos WHERE idEjercicio = 0 AND n = 3;
SELECT abs(CAST(campo AS REAL) - 30 / 60.0) < 1e-5 FROM campos WHERE idEjercicio = 0 AND n = 4;
SELECT abs(CAST(campo AS REAL) - 15 / 60.0) < 1e-5 FROM campos WHERE idEjercicio = 0 AND n = 5;
SELECT abs(CAST(campo AS REAL) - 60 / 60.0) < 1e-5 FROM campos WHERE idEjercicio = 0 AND n = 6;
SELECT substr(resultados, -1) = ';' FROM Ejercicio WHERE idEjercicio = 0;

-- Coordination: from the first press, landing in frame 215, to the lift of the 32nd point
-- in frame 278: 63 / 60 = 1.05 s; 32 points; 1 repetition; no miss; then the time of each
-- of the 69 frames of the test (210 to 278): 0 until the first press, then the frames since.
SELECT count(*) = 4 + 69 FROM campos WHERE idEjercicio = 5;
SELECT campo = '1.05' FROM campos WHERE idEjercicio = 5 AND n = 0;
SELECT campo = '32' FROM campos WHERE idEjercicio = 5 AND n = 1;
SELECT campo = '1' FROM campos WHERE idEjercicio = 5 AND n = 2;
SELECT campo = '0' FROM campos WHERE idEjercicio = 5 AND n = 3;
SELECT count(*) = 6 FROM campos WHERE idEjercicio = 5 AND n BETWEEN 4 AND 9 AND CAST(campo AS REAL) = 0;
SELECT count(*) = 63 FROM campos WHERE idEjercicio = 5 AND n >= 10 AND abs(CAST(campo AS REAL) - (n - 9) / 60.0) < 1e-5;

-- The session file: its path is kept, and each block holds its exercise's last stored
-- run: the coordination run, and the tapping run of 4 taps (not the reset 0).
SELECT pathCSV LIKE '%/Dudodation_Laura Gómez Vidal_%.csv' FROM estaSesion;
SELECT instr(readfile(pathCSV), 'Tiempo en pulsar todos los puntos (s); Time to press all the points (s);1.05' || char(10)) > 0 FROM estaSesion;
SELECT instr(readfile(pathCSV), 'Número de toques(n); Number of touches (n);32' || char(10)) > 0 FROM estaSesion;
SELECT instr(readfile(pathCSV), 'Falsos positivos (n); False positives (n);0' || char(10) || 'Tiempo de toques (s)') > 0 FROM estaSesion;
SELECT instr(readfile(pathCSV), 'Número de toques (n); Number of touches (n);4' || char(10)) > 0 FROM estaSesion;
-- The touch log: kept for the two accepted runs only, the declined run left none.
SELECT count(DISTINCT run) = 2 FROM TouchEvent;
SELECT count(*) = 0 FROM TouchEvent WHERE run NOT IN (SELECT rowid FROM Ejercicio);

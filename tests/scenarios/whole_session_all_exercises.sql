-- After the whole session: the seven accepted runs, each results string field by field,
-- the session finished, the session CSV holding the last run measured, and the results
-- CSV and the report with every exercise's values and means worked out by hand.
CREATE TEMP VIEW estaSesion AS
    SELECT s.*, u.nombre, u.sexo, u.patologia, u.fechaNacimiento
    FROM Sesion s JOIN User u ON u.idUser = s.idUser WHERE u.nombre = 'Elena Martín Prieto';
-- Each run's results string split at ";" into numbered fields; runs of one exercise are
-- told apart by their order of storage.
CREATE TEMP VIEW filas AS
    SELECT rowid AS fila, idEjercicio, resultados,
        (SELECT count(*) FROM Ejercicio e2 WHERE e2.idSesion = e.idSesion AND e2.idEjercicio = e.idEjercicio
            AND e2.rowid < e.rowid) AS orden
    FROM Ejercicio e WHERE idSesion = (SELECT idSesion FROM estaSesion);
CREATE TEMP VIEW campos AS
    WITH RECURSIVE partes(idEjercicio, orden, n, resto, campo) AS (
        SELECT idEjercicio, orden, -1, resultados, NULL FROM filas
        UNION ALL
        SELECT idEjercicio, orden, n + 1, substr(resto, instr(resto, ';') + 1), substr(resto, 1, instr(resto, ';') - 1)
        FROM partes WHERE instr(resto, ';') > 0)
    SELECT idEjercicio, orden, n, campo FROM partes WHERE n >= 0;
CREATE TEMP VIEW esperado(idEjercicio, orden, n, campo) AS VALUES
    -- Tapping: 4 taps, then 2, one repetition each.
    (0, 0, 0, '4'), (0, 0, 1, '1'), (0, 1, 0, '2'), (0, 1, 1, '1'),
    -- Finger movements: the thumb 5 taps, the index 3; repetitions; no false positive.
    (1, 0, 0, '5'), (1, 0, 1, '3'), (1, 0, 2, '0'), (1, 0, 3, '0'), (1, 0, 4, '0'),
    (1, 0, 5, '1'), (1, 0, 6, '1'), (1, 0, 7, '0'), (1, 0, 8, '0'), (1, 0, 9, '0'), (1, 0, 10, '0'),
    -- Pinch at 192.772 pixels per inch: 100 px = 100 / (192.772 x 0.3937) = 1.3 cm,
    -- 400 px = 5.3 cm, 500 px = 6.6 cm; minima, maxima, repetitions, broken contacts.
    (2, 0, 0, '1.3'), (2, 0, 1, '5.3'), (2, 0, 2, '0'), (2, 0, 3, '0'),
    (2, 0, 4, '6.6'), (2, 0, 5, '5.3'), (2, 0, 6, '0'), (2, 0, 7, '0'),
    (2, 0, 8, '1'), (2, 0, 9, '1'), (2, 0, 10, '0'), (2, 0, 11, '0'), (2, 0, 12, '0'),
    (2, 0, 13, '1'), (2, 0, 14, '1'), (2, 0, 15, '0'), (2, 0, 16, '0'),
    -- Flexion-extension: the closed hand 4.2 cm², the wide one 55.5 cm², one repetition.
    (3, 0, 0, '4.2'), (3, 0, 1, '55.5'), (3, 0, 2, '1'),
    -- Graphomotor: the M on the figure; one repetition per figure; 2, 2, 3 and 1 strokes.
    (4, 0, 0, '0'), (4, 0, 4, '1'), (4, 0, 5, '1'), (4, 0, 6, '1'), (4, 0, 7, '1'), (4, 0, 8, '0'),
    (4, 0, 9, '2'), (4, 0, 10, '2'), (4, 0, 11, '3'), (4, 0, 12, '1'),
    -- Eye-hand coordination: 63 frames from the first press to the last point (1.05 s),
    -- 32 points, one repetition, no miss.
    (5, 0, 0, '1.05'), (5, 0, 1, '32'), (5, 0, 2, '1'), (5, 0, 3, '0');

SELECT count(*) = 1 FROM estaSesion;
SELECT listaDeJuegos = '0;1;2;3;4;5;' AND brazo = 'I' AND finalizado = '1' AND actualizado = 0
    AND fecha GLOB '[0-3][0-9]/[01][0-9]/[0-9][0-9][0-9][0-9] [0-2][0-9]:[0-5][0-9]' FROM estaSesion;
SELECT sexo = 2 AND patologia = 'Síndrome del túnel carpiano' AND fechaNacimiento GLOB '12/3/[0-9][0-9][0-9][0-9]'
    AND activo = 1 FROM User WHERE nombre = 'Elena Martín Prieto';
SELECT count(*) = 0 FROM Ejercicio WHERE idSesion = (SELECT idSesion FROM estaSesion) AND actualizado <> 0;
SELECT count(*) = 7 FROM filas;
SELECT group_concat(idEjercicio, ',') = '0,0,1,2,3,4,5' FROM (SELECT idEjercicio FROM filas ORDER BY fila);
-- The look-alike patients keep their one session and its one row each.
SELECT count(*) = 3 FROM Ejercicio WHERE idSesion <> (SELECT idSesion FROM estaSesion);
SELECT group_concat(resultados, '|') = '20;1;0.3;0.3;|30;1;0.3;0.3;|40;1;0.3;0.3;'
    FROM (SELECT resultados FROM Ejercicio WHERE idSesion IN (1, 2, 3) ORDER BY idSesion);
SELECT count(*) = 4 FROM Sesion;
SELECT count(*) = (SELECT count(*) FROM esperado) FROM esperado e JOIN campos c USING (idEjercicio, orden, n) WHERE c.campo = e.campo;
SELECT count(*) = 0 FROM filas WHERE substr(resultados, -1) <> ';';

-- How many fields each run holds: tapping 3 + taps; finger movements 11; pinch 17;
-- flexion-extension 4; graphomotor 13 numbers and 4 paths; coordination 4 + frames.
SELECT count(*) = 7 FROM campos WHERE idEjercicio = 0 AND orden = 0;
SELECT count(*) = 5 FROM campos WHERE idEjercicio = 0 AND orden = 1;
SELECT count(*) = 11 FROM campos WHERE idEjercicio = 1;
SELECT count(*) = 17 FROM campos WHERE idEjercicio = 2;
SELECT count(*) = 4 FROM campos WHERE idEjercicio = 3;
SELECT count(*) = 17 FROM campos WHERE idEjercicio = 4;
SELECT count(*) = 4 + 69 FROM campos WHERE idEjercicio = 5;

-- Times: the first tapping run's reaction from the countdown's zero (3.49 s) to its first
-- tap on the tick of frame 240 (4.0 s), 0.51 s, and taps after 30, 15 and 60 frames; 31
-- frames from the closed hand's moves to the wide one's; every coordination frame, 0
-- until the first press in frame 215, then the frames since.
SELECT abs(CAST(campo AS REAL) - 0.51) < 1e-5 FROM campos WHERE idEjercicio = 0 AND orden = 0 AND n IN (2, 3);
SELECT group_concat(round(CAST(campo AS REAL) * 60), ',') = '30.0,15.0,60.0'
    FROM (SELECT campo FROM campos WHERE idEjercicio = 0 AND orden = 0 AND n >= 4 ORDER BY n);
SELECT abs(CAST(campo AS REAL) - 31 / 60.0) < 1e-5 FROM campos WHERE idEjercicio = 3 AND n = 3;
SELECT count(*) = 6 FROM campos WHERE idEjercicio = 5 AND n BETWEEN 4 AND 9 AND CAST(campo AS REAL) = 0;
SELECT count(*) = 63 FROM campos WHERE idEjercicio = 5 AND n >= 10 AND abs(CAST(campo AS REAL) - (n - 9) / 60.0) < 1e-5;
-- The other drawings deviate from their figures by a one-decimal number of centimetres,
-- and every drawing is a PNG capture named after the patient, the session and the figure.
SELECT CAST(campo AS REAL) > 0 AND campo GLOB '*[0-9].[0-9]' FROM campos WHERE idEjercicio = 4 AND n IN (1, 2, 3);
SELECT campo LIKE '%/data/Elena Martín Prieto_' || (SELECT idSesion FROM estaSesion) || '_' || f || '.png_%-%-%'
    FROM campos JOIN (SELECT 13 AS k, 'M' AS f UNION ALL SELECT 14, '3' UNION ALL SELECT 15, 'S' UNION ALL SELECT 16, 'Spiral') ON n = k
    WHERE idEjercicio = 4;
SELECT hex(substr(readfile(campo), 1, 8)) = '89504E470D0A1A0A' FROM campos WHERE idEjercicio = 4 AND n >= 13;

-- The session CSV: each block holds its exercise's last stored run (the second tapping
-- run, 2 taps), a finger or pinch pair never tested is an empty cell, and row 5 says the
-- arm.
SELECT pathCSV LIKE '%/Dudodation_Elena Martín Prieto_%.csv' FROM estaSesion;
SELECT hex(substr(readfile(pathCSV), 1, 3)) = 'EFBBBF' FROM estaSesion;
SELECT instr(readfile(pathCSV), 'Nombre / Name;Elena Martín Prieto' || char(10) || 'Sexo / Sex;2' || char(10)
    || 'Patología / Pathology;Síndrome del túnel carpiano' || char(10)) > 0 FROM estaSesion;
SELECT instr(readfile(pathCSV), 'Fecha de nacimiento / Date of birth;12/3/' ) > 0 FROM estaSesion;
SELECT instr(readfile(pathCSV), char(10) || 'Brazo / Arm;Izquierdo / Left' || char(10) || char(10) || char(10)) > 0 FROM estaSesion;
SELECT instr(readfile(pathCSV), 'Número de toques (n); Number of touches (n);2' || char(10)) > 0 FROM estaSesion;
SELECT instr(readfile(pathCSV), 'Número de toques (n); Number of touches  (n);5;3;;;;' || char(10)) > 0 FROM estaSesion;
SELECT instr(readfile(pathCSV), 'Distancia mínima (cm);  Minimum distance (cm);1.3;5.3;;;' || char(10)
    || 'Distancia máxima (cm); Maximum distance (cm);6.6;5.3;;;' || char(10)
    || 'Falsos positivos (n); False positives(n);1;1;;;' || char(10)) > 0 FROM estaSesion;
SELECT instr(readfile(pathCSV), 'Área mínima (cm);  Minimum area (cm);4.2' || char(10)) > 0 FROM estaSesion;
SELECT instr(readfile(pathCSV), 'Tiempo en pulsar todos los puntos (s); Time to press all the points (s);1.05' || char(10)
    || 'Número de toques(n); Number of touches (n);32' || char(10)
    || 'Falsos positivos (n); False positives (n);0' || char(10)) > 0 FROM estaSesion;

-- The results CSV, worked out by hand: K = 2 lines (the tapping test's two runs); the
-- first holds the first run of every exercise, the second the second tapping run and
-- empty cells; the mean line the means the screens show ((4 + 2) / 2 = 3 taps), with
-- empty cells for the fingers and pinch pairs that were never tested.
CREATE TEMP VIEW exportado AS
    SELECT CAST(readfile('data/Reports_Excel/' || nombre || '_Dudodation_'
        || replace(replace(replace(fecha, ' ', '-'), '/', '_'), ':', '_') || '.csv') AS TEXT) AS texto,
        (SELECT group_concat(campo, ';') FROM (SELECT campo FROM campos WHERE idEjercicio = 4 AND n < 4 ORDER BY n)) AS grafo,
        CAST(strftime('%Y', 'now', 'localtime') AS INTEGER) - CAST(substr(fechaNacimiento, -4) AS INTEGER)
            - (strftime('%m-%d', 'now', 'localtime') < '03-12') AS edad,
        estaSesion.*
    FROM estaSesion;
SELECT fechaNacimiento LIKE '12/3/____' FROM exportado;
SELECT texto = 'Name;Sex;Age;Pathology;Session-date;Repetitions;Tapping_Mean-taps-(n);'
    || 'Analytic-finger-movements_Thumb_Mean-taps-(n);Analytic-finger-movements_Index_Mean-taps-(n);'
    || 'Analytic-finger-movements_Middle_Mean-taps-(n);Analytic-finger-movements_Ring_Mean-taps-(n);'
    || 'Analytic-finger-movements_Little_Mean-taps-(n);'
    || 'Pinch_Index_Mean-minimum-distance-(cm);Pinch_Index_Mean-maximum-distance-(cm);'
    || 'Pinch_Middle_Mean-minimum-distance-(cm);Pinch_Middle_Mean-maximum-distance-(cm);'
    || 'Pinch_Ring_Mean-minimum-distance-(cm);Pinch_Ring_Mean-maximum-distance-(cm);'
    || 'Pinch_Little_Mean-minimum-distance-(cm);Pinch_Little_Mean-maximum-distance-(cm);'
    || 'Flexion-extension_Mean-minimum-area-(cm²);Flexion-extension_Mean-maximum-area-(cm²);'
    || 'Graphomotor-drawing_M_Mean-deviation-(cm);Graphomotor-drawing_3_Mean-deviation-(cm);'
    || 'Graphomotor-drawing_S_Mean-deviation-(cm);Graphomotor-drawing_Spiral_Mean-deviation-(cm);'
    || 'Eye-hand-coordination_Mean-time-(s);Eye-hand-coordination_Mean-points-pressed-(n);Arm;' || char(10)
    || ' ; ; ; ; ;1;4;5;3; ; ; ;1.3;6.6;5.3;5.3; ; ; ; ;4.2;55.5;' || grafo || ';1.05;32; ;' || char(10)
    || ' ; ; ; ; ;2;2; ; ; ; ; ; ; ; ; ; ; ; ; ; ; ; ; ; ; ; ; ; ;' || char(10)
    || nombre || ';2;' || edad || ';' || patologia || ';' || fecha || ';Mean;3;5;3; ; ; ;1.3;6.6;5.3;5.3; ; ; ; ;4.2;55.5;'
    || grafo || ';1.05;32;Left arm;' || char(10)
    FROM exportado;

-- The report: four pages (the patient and the three exercise pairs) of 1920 x 2715.
CREATE TEMP VIEW informe AS
    SELECT CAST(readfile('data/Reports_PDF/' || nombre || '_Dudodation_'
        || replace(replace(replace(fecha, ' ', '-'), '/', '_'), ':', '_') || '.pdf') AS BLOB) AS pdf
    FROM estaSesion;
SELECT hex(substr(pdf, 1, 5)) = hex('%PDF-') FROM informe;
WITH RECURSIVE hallado(palabra, resto, veces) AS (
        SELECT CAST(w AS BLOB), pdf, 0 FROM informe, (SELECT '/Type /Page' AS w UNION ALL SELECT '/Type /Pages')
        UNION ALL
        SELECT palabra, substr(resto, instr(resto, palabra) + length(palabra)), veces + 1
        FROM hallado WHERE instr(resto, palabra) > 0)
SELECT max(CASE WHEN palabra = CAST('/Type /Page' AS BLOB) THEN veces END)
    - max(CASE WHEN palabra = CAST('/Type /Pages' AS BLOB) THEN veces END) = 4 FROM hallado;

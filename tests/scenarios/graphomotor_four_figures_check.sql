-- The drawing test's run, accepted: the four deviations, the repetition counts, the four
-- stroke counts and the four capture paths, each capture a PNG of the 1620 x 1080 frame.
CREATE TEMP VIEW campos AS
    WITH RECURSIVE partes(n, resto, campo) AS (
        SELECT -1, resultados, NULL FROM Ejercicio WHERE idEjercicio = 4
        UNION ALL
        SELECT n + 1, substr(resto, instr(resto, ';') + 1), substr(resto, 1, instr(resto, ';') - 1)
        FROM partes WHERE instr(resto, ';') > 0)
    SELECT n, campo FROM partes WHERE n >= 0;

SELECT count(*) = 1 FROM Ejercicio;
SELECT count(*) = 1 FROM Ejercicio WHERE idEjercicio = 4 AND idSesion = 1;
SELECT listaDeJuegos = '4;' FROM Sesion WHERE idSesion = 1;
-- 4 deviations, 5 repetition counts, 4 stroke counts, 4 paths, each ended by ";".
SELECT count(*) = 17 FROM campos;
SELECT substr(resultados, -1) = ';' FROM Ejercicio;
-- The M was traced on the figure itself; the others by a few chords, off the curves.
SELECT campo = '0' FROM campos WHERE n = 0;
SELECT CAST(campo AS REAL) > 1 AND campo GLOB '*[0-9].[0-9]' FROM campos WHERE n IN (1, 2, 3);
SELECT group_concat(campo, ',') = '1,1,1,1,0' FROM (SELECT campo FROM campos WHERE n BETWEEN 4 AND 8 ORDER BY n);
SELECT group_concat(campo, ',') = '2,2,3,1' FROM (SELECT campo FROM campos WHERE n BETWEEN 9 AND 12 ORDER BY n);
-- The captures: in the data folder, named after the patient with ";" and "/" replaced,
-- the session, the figure and the time.
SELECT campo LIKE '%/data/Ana_Ruiz_Gil_1_M.png_%-%-%' FROM campos WHERE n = 13;
SELECT campo LIKE '%/data/Ana_Ruiz_Gil_1_3.png_%-%-%' FROM campos WHERE n = 14;
SELECT campo LIKE '%/data/Ana_Ruiz_Gil_1_S.png_%-%-%' FROM campos WHERE n = 15;
SELECT campo LIKE '%/data/Ana_Ruiz_Gil_1_Spiral.png_%-%-%' FROM campos WHERE n = 16;
SELECT hex(substr(readfile(campo), 1, 8)) = '89504E470D0A1A0A' FROM campos WHERE n BETWEEN 13 AND 16;
SELECT hex(substr(readfile(campo), 13, 12)) = '494844520000065400000438' FROM campos WHERE n BETWEEN 13 AND 16;

-- Only the 14-tap run went, with its touch; the 10- and 6-tap runs stay in their order,
-- and so do the finger-movement runs.
SELECT group_concat(substr(resultados, 1, instr(resultados, ';') - 1), ',') = '10,6' FROM (SELECT resultados FROM Ejercicio WHERE idEjercicio = 0 ORDER BY rowid);
SELECT count(*) = 2 FROM TouchEvent;
SELECT count(*) = 0 FROM TouchEvent WHERE run NOT IN (SELECT rowid FROM Ejercicio);
SELECT count(*) = 3 FROM Ejercicio WHERE idEjercicio = 1;

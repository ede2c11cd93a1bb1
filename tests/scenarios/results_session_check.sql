-- The observations typed on the earlier session went to it alone; the new session holds
-- its one accepted tapping run and is finished.
SELECT observaciones = 'Good effort, tired at the end' FROM Sesion WHERE idSesion = 1;
SELECT trim(coalesce(observaciones, '')) = '' FROM Sesion WHERE idSesion = 2;
SELECT finalizado = '1' FROM Sesion WHERE idSesion = 2;
SELECT count(*) = 1 FROM Ejercicio WHERE idSesion = 2 AND idEjercicio = 0 AND resultados LIKE '6;1;%';
SELECT count(*) = 8 FROM Ejercicio;

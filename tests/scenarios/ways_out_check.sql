-- Leaving the hub kept the two seeded runs and stored nothing of the run left pending;
-- each of the five sessions opened is stored and none is marked finished.
SELECT count(*) = 2 FROM Ejercicio;
SELECT count(*) = 2 FROM Ejercicio WHERE idSesion = 1 AND idEjercicio = 0;
SELECT count(*) = 5 FROM Sesion;
SELECT count(*) = 0 FROM Sesion WHERE finalizado <> '0';

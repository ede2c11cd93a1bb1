-- The accepted run joined the two seeded ones in session 1; nothing else was stored.
SELECT count(*) = 3 FROM Ejercicio WHERE idSesion = 1 AND idEjercicio = 0;
SELECT count(*) = 3 FROM Ejercicio;
SELECT count(*) = 1 FROM Ejercicio WHERE idSesion = 1 AND resultados LIKE '6;1;%';
-- The session is finished from its first stored run on.
SELECT listaDeJuegos = '0;3;' AND finalizado = '1' FROM Sesion WHERE idSesion = 1;

-- The accepted run joined the two seeded ones in session 1; nothing else was stored.
SELECT count(*) = 3 FROM Ejercicio WHERE idSesion = 1 AND idEjercicio = 0;
SELECT count(*) = 3 FROM Ejercicio;
SELECT count(*) = 1 FROM Ejercicio WHERE idSesion = 1 AND resultados LIKE '6;1;%';
SELECT listaDeJuegos = '0;3;' AND finalizado = '0' FROM Sesion WHERE idSesion = 1;

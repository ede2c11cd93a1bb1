-- Marta is listed again with her session, both runs and their touches; Luis was deleted
-- for good on the screen and Olga at start-up, each with every row of theirs.
SELECT group_concat(nombre || ':' || activo, ',') = 'Marta Ruiz Soler:1,Tomás Peña:1' FROM (SELECT nombre, activo FROM User ORDER BY idUser);
SELECT count(*) = 1 FROM Sesion WHERE idUser = 1 AND finalizado = '1';
SELECT count(*) = 0 FROM Sesion WHERE idUser IN (3, 4);
SELECT count(*) = 2 FROM Ejercicio;
SELECT count(*) = 2 FROM Ejercicio WHERE idSesion = 1;
SELECT count(*) = 2 FROM TouchEvent;
SELECT count(*) = 0 FROM TouchEvent WHERE run NOT IN (SELECT rowid FROM Ejercicio);
SELECT count(*) = 0 FROM PatientDeleted;

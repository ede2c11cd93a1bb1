-- The renamed patient kept its id, its session and its place; the refused look-alike
-- changed nothing; the new session belongs to the renamed patient; the name keys beside
-- the four tables hold one row per listed patient, under its stored name.
SELECT sql = 'CREATE TABLE User(idUser INTEGER UNIQUE PRIMARY KEY AUTOINCREMENT, nombre TEXT UNIQUE, fechaNacimiento TEXT, sexo INTEGER, fecha TEXT, patologia TEXT, observaciones TEXT, activo INTEGER, actualizado INTEGER)' FROM sqlite_master WHERE name = 'User';
SELECT group_concat(idUser || '=' || nombre, '|') = '3=Ana López|7=josé pérez|9=Josefa Iglesias|12=Jorge Baja' FROM (SELECT idUser, nombre FROM User ORDER BY idUser);
SELECT patologia = 'Parkinson' AND fechaNacimiento = '5/6/1944' FROM User WHERE idUser = 7;
SELECT count(*) = 2 FROM Sesion WHERE idUser = 7;
SELECT listaDeJuegos = '0;5;' AND brazo = 'I' FROM Sesion WHERE idSesion = 2;
SELECT count(*) = 1 FROM Ejercicio WHERE idSesion = 1;
SELECT group_concat(idUser || '=' || nombre, '|') = '3=Ana López|7=josé pérez|9=Josefa Iglesias' FROM (SELECT idUser, nombre FROM PatientNameOrder ORDER BY idUser);

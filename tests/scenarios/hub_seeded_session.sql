-- A database as Marevo leaves it, with one patient and two tapping runs already saved
-- under session 1: the id that the exercise selection gives the first session of a
-- database without sessions, so that the hub of that session opens on these runs.
CREATE TABLE IF NOT EXISTS User(idUser INTEGER UNIQUE PRIMARY KEY AUTOINCREMENT, nombre TEXT UNIQUE, fechaNacimiento TEXT, sexo INTEGER, fecha TEXT, patologia TEXT, observaciones TEXT, activo INTEGER, actualizado INTEGER);
CREATE TABLE IF NOT EXISTS Sesion(idSesion INTEGER UNIQUE PRIMARY KEY AUTOINCREMENT, idUser INTEGER, listaDeJuegos TEXT, brazo TEXT, pathCSV TEXT, observaciones TEXT, finalizado TEXT, fecha TEXT, actualizado INTEGER);
CREATE TABLE IF NOT EXISTS Ejercicio(idEjercicio INTEGER, idSesion INTEGER, resultados TEXT, actualizado INTEGER);
CREATE TABLE IF NOT EXISTS Ajustes(idioma INTEGER, version INTEGER);
insert into Ajustes (idioma, version) values ('0','2');
INSERT INTO User (nombre, fechaNacimiento, sexo, fecha, patologia, observaciones, activo, actualizado)
    VALUES ('Marta Ruiz Soler', '7/4/1961', 2, '01/02/2021 10:00', 'Ictus', '', 1, 0);
INSERT INTO Ejercicio VALUES (0, 1, '10;1;0.45;0.45;0.5;0.55;0.5;0.6;0.5;0.55;0.6;0.5;0.65;', 0);
INSERT INTO Ejercicio VALUES (0, 1, '14;1;0.4;0.4;0.4;0.35;0.4;0.45;0.4;0.35;0.4;0.45;0.4;0.4;0.45;0.4;0.5;', 0);

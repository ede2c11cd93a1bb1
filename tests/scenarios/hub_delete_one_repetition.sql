-- One patient whose first session holds three saved tapping runs (10, 14 and 6 taps),
-- each with a touch of its log, and three finger-movement runs, so that either hub lists
-- three repetitions to delete from.
CREATE TABLE IF NOT EXISTS User(idUser INTEGER UNIQUE PRIMARY KEY AUTOINCREMENT, nombre TEXT UNIQUE, fechaNacimiento TEXT, sexo INTEGER, fecha TEXT, patologia TEXT, observaciones TEXT, activo INTEGER, actualizado INTEGER);
CREATE TABLE IF NOT EXISTS Sesion(idSesion INTEGER UNIQUE PRIMARY KEY AUTOINCREMENT, idUser INTEGER, listaDeJuegos TEXT, brazo TEXT, pathCSV TEXT, observaciones TEXT, finalizado TEXT, fecha TEXT, actualizado INTEGER);
CREATE TABLE IF NOT EXISTS Ejercicio(idEjercicio INTEGER, idSesion INTEGER, resultados TEXT, actualizado INTEGER);
CREATE TABLE IF NOT EXISTS Ajustes(idioma INTEGER, version INTEGER);
insert into Ajustes (idioma, version) values ('0','2');
INSERT INTO User (nombre, fechaNacimiento, sexo, fecha, patologia, observaciones, activo, actualizado)
    VALUES ('Marta Ruiz Soler', '7/4/1961', 2, '01/02/2021 10:00', 'Ictus', '', 1, 0);
INSERT INTO Ejercicio VALUES (0, 1, '10;1;0.45;0.45;0.5;0.55;0.5;0.6;0.5;0.55;0.6;0.5;0.65;', 0);
INSERT INTO Ejercicio VALUES (0, 1, '14;1;0.4;0.4;0.4;0.35;0.4;0.45;0.4;0.35;0.4;0.45;0.4;0.4;0.45;0.4;0.5;', 0);
INSERT INTO Ejercicio VALUES (0, 1, '6;1;0.6;0.6;0.7;0.6;0.8;0.7;', 0);
CREATE TABLE IF NOT EXISTS TouchEvent(run INTEGER, finger INTEGER, phase TEXT, x REAL, y REAL, t REAL, pressure REAL, size REAL);
INSERT INTO TouchEvent(run, finger, phase, x, y, t) SELECT rowid, 0, 'down', 700, 700, 0 FROM Ejercicio;
-- Finger movements: taps per finger (thumb to little), then the repetitions.
INSERT INTO Ejercicio VALUES (1, 1, '4;6;0;0;2;1;1;0;0;1;', 0);
INSERT INTO Ejercicio VALUES (1, 1, '5;7;3;2;1;1;1;1;1;1;', 0);
INSERT INTO Ejercicio VALUES (1, 1, '6;8;0;0;3;1;1;0;0;1;', 0);

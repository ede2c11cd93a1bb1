-- Marta has a finished session with two tapping runs and their touches; Tomás has none;
-- Luis went to Recently deleted five days ago with a session of his own; Olga went 31
-- days ago, so the start-up deletes her for good.
CREATE TABLE IF NOT EXISTS User(idUser INTEGER UNIQUE PRIMARY KEY AUTOINCREMENT, nombre TEXT UNIQUE, fechaNacimiento TEXT, sexo INTEGER, fecha TEXT, patologia TEXT, observaciones TEXT, activo INTEGER, actualizado INTEGER);
CREATE TABLE IF NOT EXISTS Sesion(idSesion INTEGER UNIQUE PRIMARY KEY AUTOINCREMENT, idUser INTEGER, listaDeJuegos TEXT, brazo TEXT, pathCSV TEXT, observaciones TEXT, finalizado TEXT, fecha TEXT, actualizado INTEGER);
CREATE TABLE IF NOT EXISTS Ejercicio(idEjercicio INTEGER, idSesion INTEGER, resultados TEXT, actualizado INTEGER);
CREATE TABLE IF NOT EXISTS Ajustes(idioma INTEGER, version INTEGER);
insert into Ajustes (idioma, version) values ('0','2');
INSERT INTO User (nombre, fechaNacimiento, sexo, fecha, patologia, observaciones, activo, actualizado) VALUES
    ('Marta Ruiz Soler', '7/4/1961', 2, '01/02/2021 10:00', 'Ictus', '', 1, 0),
    ('Tomás Peña', '2/9/1948', 1, '01/02/2021 10:05', '', '', 1, 0),
    ('Luis Gómez', '3/3/1955', 1, '01/02/2021 10:10', '', '', 0, 0),
    ('Olga Ibáñez', '4/4/1944', 2, '01/02/2021 10:15', '', '', 0, 0);
INSERT INTO Sesion VALUES (1, 1, '0;', 'D', '', '', 1, '05/03/2021 14:07', 0);
INSERT INTO Sesion VALUES (2, 3, '0;', 'I', '', '', 1, '06/03/2021 10:00', 0);
INSERT INTO Sesion VALUES (3, 4, '0;', 'D', '', '', 1, '07/03/2021 10:00', 0);
INSERT INTO Ejercicio VALUES (0, 1, '10;1;0.45;0.45;', 0);
INSERT INTO Ejercicio VALUES (0, 1, '14;1;0.4;0.4;', 0);
INSERT INTO Ejercicio VALUES (0, 2, '8;1;0.5;0.5;', 0);
INSERT INTO Ejercicio VALUES (0, 3, '9;1;0.5;0.5;', 0);
CREATE TABLE IF NOT EXISTS TouchEvent(run INTEGER, finger INTEGER, phase TEXT, x REAL, y REAL, t REAL, pressure REAL, size REAL);
INSERT INTO TouchEvent(run, finger, phase, x, y, t) SELECT rowid, 0, 'down', 700, 700, 0 FROM Ejercicio;
CREATE TABLE IF NOT EXISTS PatientDeleted(idUser INTEGER PRIMARY KEY, deletedAt INTEGER NOT NULL);
INSERT INTO PatientDeleted VALUES (3, CAST(strftime('%s', 'now') AS INTEGER) * 1000 - 5 * 86400000);
INSERT INTO PatientDeleted VALUES (4, CAST(strftime('%s', 'now') AS INTEGER) * 1000 - 31 * 86400000);

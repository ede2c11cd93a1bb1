-- A finished session of two graphomotor runs and an eye-hand coordination run, each
-- flagged with the longest reasons the drawing tab can show: the first drawing run had
-- twelve frames over 50 ms (the longest 1234.5 ms), chose its density by hand and left
-- three touches out; the second stored no density; the coordination run stalled and left
-- touches out.
CREATE TABLE IF NOT EXISTS User(idUser INTEGER UNIQUE PRIMARY KEY AUTOINCREMENT, nombre TEXT UNIQUE, fechaNacimiento TEXT, sexo INTEGER, fecha TEXT, patologia TEXT, observaciones TEXT, activo INTEGER, actualizado INTEGER);
CREATE TABLE IF NOT EXISTS Sesion(idSesion INTEGER UNIQUE PRIMARY KEY AUTOINCREMENT, idUser INTEGER, listaDeJuegos TEXT, brazo TEXT, pathCSV TEXT, observaciones TEXT, finalizado TEXT, fecha TEXT, actualizado INTEGER);
CREATE TABLE IF NOT EXISTS Ejercicio(idEjercicio INTEGER, idSesion INTEGER, resultados TEXT, actualizado INTEGER);
CREATE TABLE IF NOT EXISTS Ajustes(idioma INTEGER, version INTEGER);
insert into Ajustes (idioma, version) values ('0','2');
INSERT INTO User (nombre, fechaNacimiento, sexo, fecha, patologia, observaciones, activo, actualizado)
    VALUES ('Marta Ruiz Soler', '7/4/1961', 2, '01/02/2021 10:00', 'Ictus', '', 1, 0);
INSERT INTO Sesion (idUser, listaDeJuegos, brazo, pathCSV, observaciones, finalizado, fecha, actualizado)
    VALUES (1, '4;5', 'D', '', '', 1, '05/03/2021 14:07', 0);
INSERT INTO Ejercicio VALUES (4, 1, '0.42;0.38;0.51;0.77;1;1;1;1;/nowhere/M.png;;/nowhere/S.png;/nowhere/E.png;', 0);
INSERT INTO Ejercicio VALUES (4, 1, '0.40;0.36;0.50;0.70;1;1;1;1;/nowhere/M.png;;/nowhere/S.png;/nowhere/E.png;', 0);
INSERT INTO Ejercicio VALUES (5, 1, '21.5;3;1;1;', 0);
CREATE TABLE IF NOT EXISTS RunQuality(run INTEGER PRIMARY KEY, stalledFrames INTEGER, longestStallMs REAL, density REAL, densitySource TEXT, ignoredTouches INTEGER, fingertips INTEGER);
INSERT INTO RunQuality VALUES (1, 12, 1234.5, 201.76, 'chosen', 3, NULL);
INSERT INTO RunQuality VALUES (2, 0, 0, 0, 'measured', 0, NULL);
INSERT INTO RunQuality VALUES (3, 4, 87, 201.76, 'measured', 2, NULL);

-- A patient with one finished session holding runs of every exercise (session 1, of
-- 5 March 2021), so that a new session made by the scenario becomes session 2.
CREATE TABLE IF NOT EXISTS User(idUser INTEGER UNIQUE PRIMARY KEY AUTOINCREMENT, nombre TEXT UNIQUE, fechaNacimiento TEXT, sexo INTEGER, fecha TEXT, patologia TEXT, observaciones TEXT, activo INTEGER, actualizado INTEGER);
CREATE TABLE IF NOT EXISTS Sesion(idSesion INTEGER UNIQUE PRIMARY KEY AUTOINCREMENT, idUser INTEGER, listaDeJuegos TEXT, brazo TEXT, pathCSV TEXT, observaciones TEXT, finalizado TEXT, fecha TEXT, actualizado INTEGER);
CREATE TABLE IF NOT EXISTS Ejercicio(idEjercicio INTEGER, idSesion INTEGER, resultados TEXT, actualizado INTEGER);
CREATE TABLE IF NOT EXISTS Ajustes(idioma INTEGER, version INTEGER);
insert into Ajustes (idioma, version) values ('0','2');
INSERT INTO User (nombre, fechaNacimiento, sexo, fecha, patologia, observaciones, activo, actualizado)
    VALUES ('Marta Ruiz Soler', '7/4/1961', 2, '01/02/2021 10:00', 'Ictus', 'Left-handed. Wears glasses.', 1, 0);
INSERT INTO Sesion VALUES (1, 1, '0;1;2;3;4;5;', 'D', '', '', 1, '05/03/2021 14:07', 0);
INSERT INTO Ejercicio VALUES (0, 1, '10;1;0.45;0.45;0.5;', 0);
INSERT INTO Ejercicio VALUES (0, 1, '14;1;0.4;0.4;', 0);
INSERT INTO Ejercicio VALUES (1, 1, '12;10;8;9;7;1;1;1;1;0;', 0);
INSERT INTO Ejercicio VALUES (2, 1, '1.2;2.1;3;4.4;8;9.5;10;11;1;1;0;2;0;0;0;0;0;', 0);
INSERT INTO Ejercicio VALUES (3, 1, '40.5;88.25;1;0.6;', 0);
INSERT INTO Ejercicio VALUES (4, 1, '1.5;2;0.5;1;1;1;1;1;0;1;1;1;1;a;b;c;d;', 0);
INSERT INTO Ejercicio VALUES (5, 1, '12.5;32;1;', 0);

-- A patient whose name is 48 characters long and whose pathology and notes are longer
-- than their places, with two finished sessions holding runs of every exercise (the
-- second one on the left arm), so that every screen shows her.
CREATE TABLE IF NOT EXISTS User(idUser INTEGER UNIQUE PRIMARY KEY AUTOINCREMENT, nombre TEXT UNIQUE, fechaNacimiento TEXT, sexo INTEGER, fecha TEXT, patologia TEXT, observaciones TEXT, activo INTEGER, actualizado INTEGER);
CREATE TABLE IF NOT EXISTS Sesion(idSesion INTEGER UNIQUE PRIMARY KEY AUTOINCREMENT, idUser INTEGER, listaDeJuegos TEXT, brazo TEXT, pathCSV TEXT, observaciones TEXT, finalizado TEXT, fecha TEXT, actualizado INTEGER);
CREATE TABLE IF NOT EXISTS Ejercicio(idEjercicio INTEGER, idSesion INTEGER, resultados TEXT, actualizado INTEGER);
CREATE TABLE IF NOT EXISTS Ajustes(idioma INTEGER, version INTEGER);
insert into Ajustes (idioma, version) values ('0','2');
INSERT INTO User (nombre, fechaNacimiento, sexo, fecha, patologia, observaciones, activo, actualizado)
    VALUES ('María Inmaculada Fernández-Villaverde Castellano', '29/2/1960', 2, '01/02/2021 10:00',
    'Artritis reumatoide seropositiva con afectación bilateral de metacarpofalángicas e interfalángicas proximales',
    'Zurda. Usa gafas para leer. Prefiere las sesiones por la mañana, antes de la fisioterapia.', 1, 0);
INSERT INTO User (nombre, fechaNacimiento, sexo, fecha, patologia, observaciones, activo, actualizado)
    VALUES ('Ana Gil', '3/9/1958', 2, '01/02/2021 10:00', 'Artrosis', '', 1, 0);
INSERT INTO Sesion VALUES (1, 1, '0;1;2;3;4;5;', 'D', '', 'Primera sesión tras la cirugía de la mano derecha.', 1, '05/03/2021 14:07', 0);
INSERT INTO Ejercicio VALUES (0, 1, '10;1;0.45;0.45;0.5;', 0);
INSERT INTO Ejercicio VALUES (1, 1, '12;10;8;9;7;1;1;1;1;0;', 0);
INSERT INTO Ejercicio VALUES (2, 1, '1.2;2.1;3;4.4;8;9.5;10;11;1;1;0;2;0;0;0;0;0;', 0);
INSERT INTO Ejercicio VALUES (3, 1, '40.5;88.25;1;0.6;', 0);
INSERT INTO Ejercicio VALUES (4, 1, '1.5;2;0.5;1;1;1;1;1;0;1;1;1;1;a;b;c;d;', 0);
INSERT INTO Ejercicio VALUES (5, 1, '12.5;32;1;', 0);
INSERT INTO Sesion VALUES (2, 1, '0;1;2;3;4;5;', 'I', '', '', 1, '09/04/2021 10:30', 0);
INSERT INTO Ejercicio VALUES (0, 2, '14;1;0.4;0.4;', 0);
INSERT INTO Ejercicio VALUES (1, 2, '14;11;9;9;8;1;1;1;1;0;', 0);
INSERT INTO Ejercicio VALUES (2, 2, '1.1;2;2.8;4;8.5;9.8;10.2;11.5;1;1;0;2;0;0;0;0;0;', 0);
INSERT INTO Ejercicio VALUES (3, 2, '42.5;90.25;1;0.5;', 0);
INSERT INTO Ejercicio VALUES (4, 2, '1.2;1.8;0.4;0.9;1;1;1;1;0;1;1;1;1;a;b;c;d;', 0);
INSERT INTO Ejercicio VALUES (5, 2, '11.5;32;1;', 0);

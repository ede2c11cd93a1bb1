-- A patient with one finished session holding tapping, finger, graphomotor and eye-hand
-- coordination runs; the drawings of the graphomotor run are not on this device.
CREATE TABLE IF NOT EXISTS User(idUser INTEGER UNIQUE PRIMARY KEY AUTOINCREMENT, nombre TEXT UNIQUE, fechaNacimiento TEXT, sexo INTEGER, fecha TEXT, patologia TEXT, observaciones TEXT, activo INTEGER, actualizado INTEGER);
CREATE TABLE IF NOT EXISTS Sesion(idSesion INTEGER UNIQUE PRIMARY KEY AUTOINCREMENT, idUser INTEGER, listaDeJuegos TEXT, brazo TEXT, pathCSV TEXT, observaciones TEXT, finalizado TEXT, fecha TEXT, actualizado INTEGER);
CREATE TABLE IF NOT EXISTS Ejercicio(idEjercicio INTEGER, idSesion INTEGER, resultados TEXT, actualizado INTEGER);
CREATE TABLE IF NOT EXISTS Ajustes(idioma INTEGER, version INTEGER);
insert into Ajustes (idioma, version) values ('1','2');
INSERT INTO User (nombre, fechaNacimiento, sexo, fecha, patologia, observaciones, activo, actualizado)
    VALUES ('José "Pepe" Núñez; O''Brien', '7/4/1961', 1, '01/02/2021 10:00', 'Artrosis', 'Diestro', 1, 0);
INSERT INTO Sesion (idUser, listaDeJuegos, brazo, pathCSV, observaciones, finalizado, fecha, actualizado)
    VALUES (1, '0;1;4;5', 'D', '', '', 1, '05/03/2021 14:07', 0);
INSERT INTO Ejercicio VALUES (0, 1, '10;1;0.45;0.45;0.5;0.55;0.5;0.6;0.5;0.55;0.6;0.5;0.65;', 0);
INSERT INTO Ejercicio VALUES (1, 1, '3;4;2;5;1;1;1;1;1;1;', 0);
INSERT INTO Ejercicio VALUES (4, 1, '0.42;0.38;0.51;0.77;1;1;1;1;/nowhere/M.png;;/nowhere/S.png;/nowhere/E.png;', 0);
INSERT INTO Ejercicio VALUES (5, 1, '21.5;3;1;1;', 0);

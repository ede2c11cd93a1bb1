-- Patients whose names look like the one the scenario creates, each with a finished
-- session of its own, so that the picked patient and the session's rows must be exactly
-- the new patient's.
CREATE TABLE IF NOT EXISTS User(idUser INTEGER UNIQUE PRIMARY KEY AUTOINCREMENT, nombre TEXT UNIQUE, fechaNacimiento TEXT, sexo INTEGER, fecha TEXT, patologia TEXT, observaciones TEXT, activo INTEGER, actualizado INTEGER);
CREATE TABLE IF NOT EXISTS Sesion(idSesion INTEGER UNIQUE PRIMARY KEY AUTOINCREMENT, idUser INTEGER, listaDeJuegos TEXT, brazo TEXT, pathCSV TEXT, observaciones TEXT, finalizado TEXT, fecha TEXT, actualizado INTEGER);
CREATE TABLE IF NOT EXISTS Ejercicio(idEjercicio INTEGER, idSesion INTEGER, resultados TEXT, actualizado INTEGER);
CREATE TABLE IF NOT EXISTS Ajustes(idioma INTEGER, version INTEGER);
insert into Ajustes (idioma, version) values ('0','2');
INSERT INTO User (nombre, fechaNacimiento, sexo, fecha, patologia, observaciones, activo, actualizado)
    VALUES ('Elena Martín', '1/1/1950', 2, '01/02/2021 10:00', 'Ictus', '', 1, 0),
           ('Elena Martín Prieto Sanz', '2/2/1960', 2, '01/02/2021 10:00', 'Artrosis', '', 1, 0),
           ('elena martin prieto', '3/3/1970', 1, '01/02/2021 10:00', 'Ictus', '', 1, 0);
INSERT INTO Sesion (idUser, listaDeJuegos, brazo, pathCSV, observaciones, finalizado, fecha, actualizado)
    VALUES (1, '0;', 'D', '', '', 1, '05/03/2021 14:07', 0), (2, '0;', 'D', '', '', 1, '06/03/2021 10:00', 0),
           (3, '0;', 'I', '', '', 1, '07/03/2021 11:30', 0);
INSERT INTO Ejercicio VALUES (0, 1, '20;1;0.3;0.3;', 0), (0, 2, '30;1;0.3;0.3;', 0), (0, 3, '40;1;0.3;0.3;', 0);

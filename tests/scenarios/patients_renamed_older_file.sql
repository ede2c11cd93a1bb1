-- A patient file from before the list kept name keys: the four tables only, and a
-- finished session of José Pérez.
CREATE TABLE IF NOT EXISTS User(idUser INTEGER UNIQUE PRIMARY KEY AUTOINCREMENT, nombre TEXT UNIQUE, fechaNacimiento TEXT, sexo INTEGER, fecha TEXT, patologia TEXT, observaciones TEXT, activo INTEGER, actualizado INTEGER);
CREATE TABLE IF NOT EXISTS Sesion(idSesion INTEGER UNIQUE PRIMARY KEY AUTOINCREMENT, idUser INTEGER, listaDeJuegos TEXT, brazo TEXT, pathCSV TEXT, observaciones TEXT, finalizado TEXT, fecha TEXT, actualizado INTEGER);
CREATE TABLE IF NOT EXISTS Ejercicio(idEjercicio INTEGER, idSesion INTEGER, resultados TEXT, actualizado INTEGER);
CREATE TABLE IF NOT EXISTS Ajustes(idioma INTEGER, version INTEGER);
insert into Ajustes (idioma, version) values ('0','2');
insert into User (idUser, nombre, fechaNacimiento, sexo, fecha, patologia, observaciones, activo, actualizado) values
    (3, 'Ana López', '3/4/1950', 2, '01/01/2024 10:00', 'Artrosis', '', 1, 0),
    (7, 'José Pérez', '5/6/1944', 1, '01/01/2024 10:00', 'Parkinson', '', 1, 0),
    (9, 'Josefa Iglesias', '7/8/1938', 2, '01/01/2024 10:00', '', '', 1, 0),
    (12, 'Jorge Baja', '2/2/1990', 1, '01/01/2024 10:00', '', '', 0, 0);
insert into Sesion (idSesion, idUser, listaDeJuegos, brazo, pathCSV, observaciones, finalizado, fecha, actualizado) values
    (1, 7, '0;', 'D', '', ' ', '1', '02/01/2024 10:00', 0);
insert into Ejercicio (idEjercicio, idSesion, resultados, actualizado) values (0, 1, '1;1;0;0;', 0);

-- A patient file as it was written before the list kept name keys: the four tables only,
-- patients stored in no particular order.
CREATE TABLE IF NOT EXISTS User(idUser INTEGER UNIQUE PRIMARY KEY AUTOINCREMENT, nombre TEXT UNIQUE, fechaNacimiento TEXT, sexo INTEGER, fecha TEXT, patologia TEXT, observaciones TEXT, activo INTEGER, actualizado INTEGER);
CREATE TABLE IF NOT EXISTS Sesion(idSesion INTEGER UNIQUE PRIMARY KEY AUTOINCREMENT, idUser INTEGER, listaDeJuegos TEXT, brazo TEXT, pathCSV TEXT, observaciones TEXT, finalizado TEXT, fecha TEXT, actualizado INTEGER);
CREATE TABLE IF NOT EXISTS Ejercicio(idEjercicio INTEGER, idSesion INTEGER, resultados TEXT, actualizado INTEGER);
CREATE TABLE IF NOT EXISTS Ajustes(idioma INTEGER, version INTEGER);
insert into Ajustes (idioma, version) values ('1','2');
insert into User (nombre, fechaNacimiento, sexo, fecha, patologia, observaciones, activo, actualizado) values
    ('María Núñez', '3/4/1950', 2, '01/01/2024 10:00', 'Artrosis', '', 1, 0),
    ('JOSE LUIS ROCA', '1/2/1961', 1, '01/01/2024 10:00', 'Ictus', '', 1, 0),
    ('ángel sanz', '9/9/1979', 1, '01/01/2024 10:00', '', '', 1, 0),
    ('José Pérez', '5/6/1944', 1, '01/01/2024 10:00', 'Parkinson', '', 1, 0),
    ('Josefa Iglesias', '7/8/1938', 2, '01/01/2024 10:00', '', '', 1, 0),
    ('Óscar Díaz', '2/2/1990', 1, '01/01/2024 10:00', '', '', 1, 0),
    ('Baja Antigua', '2/2/1990', 1, '01/01/2024 10:00', '', '', 0, 0);

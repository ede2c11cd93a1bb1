-- One patient to run every exercise with.
CREATE TABLE IF NOT EXISTS User(idUser INTEGER UNIQUE PRIMARY KEY AUTOINCREMENT, nombre TEXT UNIQUE, fechaNacimiento TEXT, sexo INTEGER, fecha TEXT, patologia TEXT, observaciones TEXT, activo INTEGER, actualizado INTEGER);
CREATE TABLE IF NOT EXISTS Sesion(idSesion INTEGER UNIQUE PRIMARY KEY AUTOINCREMENT, idUser INTEGER, listaDeJuegos TEXT, brazo TEXT, pathCSV TEXT, observaciones TEXT, finalizado TEXT, fecha TEXT, actualizado INTEGER);
CREATE TABLE IF NOT EXISTS Ejercicio(idEjercicio INTEGER, idSesion INTEGER, resultados TEXT, actualizado INTEGER);
CREATE TABLE IF NOT EXISTS Ajustes(idioma INTEGER, version INTEGER);
insert into Ajustes (idioma, version) values ('0','2');
INSERT INTO User (nombre, fechaNacimiento, sexo, fecha, patologia, observaciones, activo, actualizado)
    VALUES ('Marta Soler', '3/9/1958', 2, '01/02/2021 10:00', 'Artrosis', '', 1, 0);

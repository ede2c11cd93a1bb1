-- The four tables and their rows are as they were; the keys of the six listed patients
-- are kept beside them for the next start.
SELECT sql = 'CREATE TABLE User(idUser INTEGER UNIQUE PRIMARY KEY AUTOINCREMENT, nombre TEXT UNIQUE, fechaNacimiento TEXT, sexo INTEGER, fecha TEXT, patologia TEXT, observaciones TEXT, activo INTEGER, actualizado INTEGER)' FROM sqlite_master WHERE name = 'User';
SELECT count(*) = 7 FROM User;
SELECT group_concat(nombre, '|') = 'María Núñez|JOSE LUIS ROCA|ángel sanz|José Pérez|Josefa Iglesias|Óscar Díaz|Baja Antigua' FROM (SELECT nombre FROM User ORDER BY idUser);
SELECT count(*) = 6 FROM PatientNameOrder;

-- The four tables as created, with their declared types, and the settings row of the last choice.
SELECT sql = 'CREATE TABLE User(idUser INTEGER UNIQUE PRIMARY KEY AUTOINCREMENT, nombre TEXT UNIQUE, fechaNacimiento TEXT, sexo INTEGER, fecha TEXT, patologia TEXT, observaciones TEXT, activo INTEGER, actualizado INTEGER)' FROM sqlite_master WHERE name = 'User';
SELECT sql = 'CREATE TABLE Sesion(idSesion INTEGER UNIQUE PRIMARY KEY AUTOINCREMENT, idUser INTEGER, listaDeJuegos TEXT, brazo TEXT, pathCSV TEXT, observaciones TEXT, finalizado TEXT, fecha TEXT, actualizado INTEGER)' FROM sqlite_master WHERE name = 'Sesion';
SELECT sql = 'CREATE TABLE Ejercicio(idEjercicio INTEGER, idSesion INTEGER, resultados TEXT, actualizado INTEGER)' FROM sqlite_master WHERE name = 'Ejercicio';
SELECT sql = 'CREATE TABLE Ajustes(idioma INTEGER, version INTEGER)' FROM sqlite_master WHERE name = 'Ajustes';
SELECT count(*) = 1 AND max(idioma) = 0 AND max(version) = 2 FROM Ajustes;

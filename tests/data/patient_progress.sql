-- The scenario "patient_progress" and the progress tests seed this file. A patient followed over eight months on both arms (the values of the progress tests
-- are worked out from these rows), and another patient whose sessions must not mix in.
CREATE TABLE IF NOT EXISTS User(idUser INTEGER UNIQUE PRIMARY KEY AUTOINCREMENT, nombre TEXT UNIQUE, fechaNacimiento TEXT, sexo INTEGER, fecha TEXT, patologia TEXT, observaciones TEXT, activo INTEGER, actualizado INTEGER);
CREATE TABLE IF NOT EXISTS Sesion(idSesion INTEGER UNIQUE PRIMARY KEY AUTOINCREMENT, idUser INTEGER, listaDeJuegos TEXT, brazo TEXT, pathCSV TEXT, observaciones TEXT, finalizado TEXT, fecha TEXT, actualizado INTEGER);
CREATE TABLE IF NOT EXISTS Ejercicio(idEjercicio INTEGER, idSesion INTEGER, resultados TEXT, actualizado INTEGER);
CREATE TABLE IF NOT EXISTS Ajustes(idioma INTEGER, version INTEGER);
insert into Ajustes (idioma, version) values ('0','2');
INSERT INTO User (nombre, fechaNacimiento, sexo, fecha, patologia, observaciones, activo, actualizado)
    VALUES ('Lucía Ñúñez Οικονόμου', '7/4/1961', 2, '01/12/2024 10:00', 'Síndrome del túnel carpiano', '', 1, 0);
INSERT INTO User (nombre, fechaNacimiento, sexo, fecha, patologia, observaciones, activo, actualizado)
    VALUES ('Otro Paciente', '1/1/1970', 1, '01/12/2024 10:00', '', '', 1, 0);
-- Session 1, left, 10 January: two taps runs (40, 44), a coordination run, a drawing run.
INSERT INTO Sesion VALUES (1, 1, '0;4;5;', 'I', '', ' ', 1, '10/01/2025 09:30', 0);
INSERT INTO Ejercicio VALUES (0, 1, '40;1;0.3;', 0);
INSERT INTO Ejercicio VALUES (0, 1, '44;1;0.3;', 0);
INSERT INTO Ejercicio VALUES (5, 1, '20;30;1;', 0);
INSERT INTO Ejercicio VALUES (4, 1, '0.5;0.6;0.7;0.8;1;1;1;1;1;2;1;3;1;a;b;c;d;', 0);
-- Session 2, right, the same day: taps 50.
INSERT INTO Sesion VALUES (2, 1, '0;', 'D', '', ' ', 1, '10/01/2025 10:15', 0);
INSERT INTO Ejercicio VALUES (0, 2, '50;1;0.2;', 0);
-- Another patient's session between them.
INSERT INTO Sesion VALUES (3, 2, '0;', 'I', '', ' ', 1, '11/01/2025 10:00', 0);
INSERT INTO Ejercicio VALUES (0, 3, '99;1;0.2;', 0);
-- Session 4, left, 14 March: taps 45 and 47, a pinch whose little finger measured nothing.
INSERT INTO Sesion VALUES (4, 1, '0;2;', 'I', '', ' ', 1, '14/03/2025 09:00', 0);
INSERT INTO Ejercicio VALUES (0, 4, '45;1;0.3;', 0);
INSERT INTO Ejercicio VALUES (0, 4, '47;1;0.3;', 0);
INSERT INTO Ejercicio VALUES (2, 4, '1.5;2;2.5;3;8;7;6;5;1;1;1;0;', 0);
-- Session 5, right, the same morning: taps 52, a pinch, a coordination run.
INSERT INTO Sesion VALUES (5, 1, '0;2;5;', 'D', '', ' ', 1, '14/03/2025 09:40', 0);
INSERT INTO Ejercicio VALUES (0, 5, '52;1;0.2;', 0);
INSERT INTO Ejercicio VALUES (2, 5, '1;1.5;2;2.5;9;8.5;8;7.5;1;1;1;1;', 0);
INSERT INTO Ejercicio VALUES (5, 5, '12.5;32;1;', 0);
-- Sessions 6 and 7, left, 20 June five minutes apart, stored in the other order: taps
-- 50 at 11:05 and 48 at 11:00; two coordination runs (16 s and 14 s, 32 points each).
INSERT INTO Sesion VALUES (6, 1, '0;5;', 'I', '', ' ', 1, '20/06/2025 11:05', 0);
INSERT INTO Ejercicio VALUES (0, 6, '50;1;0.3;', 0);
INSERT INTO Sesion VALUES (7, 1, '0;5;', 'I', '', ' ', 1, '20/06/2025 11:00', 0);
INSERT INTO Ejercicio VALUES (0, 7, '48;1;0.3;', 0);
INSERT INTO Ejercicio VALUES (5, 7, '16;32;1;', 0);
INSERT INTO Ejercicio VALUES (5, 7, '14;32;1;', 0);
-- Session 8, right, 2 September, cut short by a crash before it was marked finished: taps 55.
INSERT INTO Sesion VALUES (8, 1, '0;1;', 'D', '', ' ', 0, '02/09/2025 16:20', 0);
INSERT INTO Ejercicio VALUES (0, 8, '55;1;0.2;', 0);
-- Session 9, right, started and left without a run: it counts nowhere.
INSERT INTO Sesion VALUES (9, 1, '0;', 'D', '', ' ', 0, '03/09/2025 10:00', 0);

-- A patient whose name and pathology are far longer than their places on the screen, with
-- one finished session of one tapping run.
INSERT INTO User (nombre, fechaNacimiento, sexo, fecha, patologia, observaciones, activo, actualizado)
    VALUES ('María de los Ángeles Fernández-Villaverde y Gómez de la Serna Castellanos', '29/2/1960', 2, '01/02/2021 10:00',
    'Artritis reumatoide seropositiva con afectación bilateral de metacarpofalángicas e interfalángicas proximales', '', 1, 0);
INSERT INTO Sesion VALUES (2, 2, '0;', 'I', '', '', 1, '06/03/2021 09:15', 0);
INSERT INTO Ejercicio VALUES (0, 2, '31;1;0.3;', 0);

-- One patient is listed, with what the form gave it, and the deleted one waits in Recently
-- deleted; one session of exercises 0 and 5 for the right arm, not finished.
SELECT count(*) = 1 FROM User WHERE activo = 1;
SELECT count(*) = 1 FROM User u JOIN PatientDeleted d ON d.idUser = u.idUser WHERE nombre = 'Tomás Peña' AND activo = 0;
SELECT nombre = 'Carmen Ruiz O''Brien' AND fechaNacimiento LIKE '5/3/%' AND sexo = 2 AND patologia = 'Artritis reumatoide' AND observaciones = 'Diestra; revisión en junio' FROM User WHERE activo = 1;
SELECT count(*) = 1 FROM Sesion;
SELECT listaDeJuegos = '0;5;' AND brazo = 'D' AND finalizado = '0' AND idUser = (SELECT idUser FROM User WHERE activo = 1) FROM Sesion;

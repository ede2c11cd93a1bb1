-- One patient is left, with what the form gave it; one session of exercises 0 and 5 for
-- the right arm, not finished.
SELECT count(*) = 1 FROM User;
SELECT count(*) = 0 FROM User WHERE nombre = 'Tomás Peña';
SELECT nombre = 'Carmen Ruiz O''Brien' AND fechaNacimiento LIKE '5/3/%' AND sexo = 2 AND patologia = 'Artritis reumatoide' AND observaciones = 'Diestra; revisión en junio' FROM User;
SELECT count(*) = 1 FROM Sesion;
SELECT listaDeJuegos = '0;5;' AND brazo = 'D' AND finalizado = '0' AND idUser = (SELECT idUser FROM User) FROM Sesion;

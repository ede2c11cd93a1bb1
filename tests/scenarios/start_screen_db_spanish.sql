SELECT count(*) = 1 AND max(idioma) = 1 AND max(version) = 2 FROM Ajustes;

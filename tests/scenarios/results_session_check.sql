-- The observations typed on the earlier session went to it alone; the new session holds
-- its one accepted tapping run and is finished.
SELECT observaciones = 'Good effort, tired at the end' FROM Sesion WHERE idSesion = 1;
SELECT trim(coalesce(observaciones, '')) = '' FROM Sesion WHERE idSesion = 2;
SELECT finalizado = '1' FROM Sesion WHERE idSesion = 2;
SELECT count(*) = 1 FROM Ejercicio WHERE idSesion = 2 AND idEjercicio = 0 AND resultados LIKE '6;1;%';
SELECT count(*) = 8 FROM Ejercicio;
-- The export of the earlier session: its captions, its two tapping rows and its means;
-- the little finger and the ring finger's pinch, tested 0 times, are empty cells.
SELECT cast(readfile('data/Reports_Excel/Marta Ruiz Soler_Dudodation_05_03_2021-14_07.csv') as text) LIKE 'Name;Sex;Age;Pathology;Session-date;Repetitions;Tapping_Mean-taps-(n);%';
SELECT instr(readfile('data/Reports_Excel/Marta Ruiz Soler_Dudodation_05_03_2021-14_07.csv'), char(10) || ' ; ; ; ; ;2;14; ;') > 0;
SELECT instr(readfile('data/Reports_Excel/Marta Ruiz Soler_Dudodation_05_03_2021-14_07.csv'), char(10) || 'Marta Ruiz Soler;2;') > 0;
SELECT instr(readfile('data/Reports_Excel/Marta Ruiz Soler_Dudodation_05_03_2021-14_07.csv'), ';Ictus;05/03/2021 14:07;Mean;12;12;10;8;9; ;1.2;8;2.1;9.5; ; ;4.4;11;40.5;88.25;1.5;2;0.5;1;12.5;32;Right arm;' || char(10)) > 0;

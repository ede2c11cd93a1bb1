-- Quality figures for the runs of hub_seeded_session.sql and a flexion-extension run beside
-- them, as a program that kept them would have stored them: the second tapping run had
-- three frames over 50 ms, the first measured with a density chosen by hand (which a
-- tapping run does not use, so it is no warning), and the flexion-extension run chose its
-- density by hand, left a touch out and measured three fingertips of a hand's five.
INSERT INTO Ejercicio VALUES (3, 1, '40.5;88.25;1;0.6;', 0);
CREATE TABLE IF NOT EXISTS RunQuality(run INTEGER PRIMARY KEY, stalledFrames INTEGER, longestStallMs REAL, density REAL, densitySource TEXT, ignoredTouches INTEGER, fingertips INTEGER);
INSERT INTO RunQuality VALUES (1, 0, 0, 201.76, 'chosen', 0, NULL);
INSERT INTO RunQuality VALUES (2, 3, 120.4, 201.76, 'measured', 0, NULL);
INSERT INTO RunQuality VALUES (3, 0, 0, 201.76, 'chosen', 1, 3);

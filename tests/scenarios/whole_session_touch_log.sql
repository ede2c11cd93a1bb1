-- After the whole session: every measured run keeps its touches in TouchEvent, each with
-- its place in framebuffer pixels from the lower-left corner and its time in whole
-- milliseconds from the moment the run's measuring began, and its quality in RunQuality.
CREATE TEMP VIEW corridas AS
    SELECT e.rowid AS run, e.idEjercicio, row_number() OVER (PARTITION BY e.idEjercicio ORDER BY e.rowid) AS orden
    FROM Ejercicio e JOIN Sesion s ON s.idSesion = e.idSesion JOIN User u ON u.idUser = s.idUser
    WHERE u.nombre = 'Elena Martín Prieto';
CREATE TEMP VIEW toques AS
    SELECT c.idEjercicio, c.orden, row_number() OVER (PARTITION BY t.run ORDER BY t.rowid) AS n,
        t.finger, t.phase, t.x, t.y, t.t
    FROM TouchEvent t JOIN corridas c ON c.run = t.run;
-- The first tapping run measures from the countdown's zero at 3.49 s after its load; each
-- tap lands on the tick of frame k (k / 60 s) and lifts a frame later: frames 240, 270,
-- 285, two fingers in 297, and 345 give 4000 - 3490 = 510 ms, and so on. The tap of
-- frame 100 came before the zero and is not kept.
CREATE TEMP VIEW tapping(n, finger, phase, x, y, t) AS VALUES
    (1, 0, 'down', 810, 540, 510), (2, 0, 'up', 810, 540, 527),
    (3, 0, 'down', 1300, 200, 1010), (4, 0, 'up', 1300, 200, 1027),
    (5, 0, 'down', 200, 900, 1260), (6, 0, 'up', 200, 900, 1277),
    (7, 0, 'down', 300, 300, 1460), (8, 1, 'down', 900, 700, 1460),
    (9, 0, 'up', 300, 300, 1477), (10, 1, 'up', 900, 700, 1477),
    (11, 0, 'down', 810, 540, 2260), (12, 0, 'up', 810, 540, 2277);
-- The pinch and the flexion-extension measure from their scene's first frame; their
-- touches come 18 frames later (300 ms), the next frame at 316.7 ms, and so on.
CREATE TEMP VIEW pinch(n, finger, phase, x, y, t) AS VALUES
    (1, 0, 'down', 190, 700, 300), (2, 0, 'up', 190, 700, 317),
    (3, 0, 'down', 600, 500, 333), (4, 1, 'down', 900, 900, 333), (5, 1, 'move', 700, 500, 367),
    (6, 0, 'up', 600, 500, 400), (7, 1, 'up', 700, 500, 400),
    (8, 0, 'down', 190, 570, 533), (9, 0, 'up', 190, 570, 550),
    (10, 0, 'down', 600, 500, 567), (11, 1, 'down', 1000, 500, 567),
    (12, 0, 'up', 600, 500, 600), (13, 1, 'up', 1000, 500, 600),
    (14, 0, 'down', 190, 700, 733), (15, 0, 'up', 190, 700, 750),
    (16, 0, 'down', 1410, 160, 900), (17, 0, 'up', 1410, 160, 917);
CREATE TEMP VIEW extension(n, finger, phase, x, y, t) AS VALUES
    (1, 0, 'down', 500, 400, 300), (2, 1, 'down', 1000, 400, 300), (3, 2, 'down', 1100, 700, 300),
    (4, 3, 'down', 750, 850, 300), (5, 4, 'down', 450, 700, 300),
    (6, 0, 'move', 700, 500, 317), (7, 1, 'move', 850, 500, 317), (8, 2, 'move', 900, 600, 317),
    (9, 3, 'move', 780, 650, 317), (10, 4, 'move', 680, 600, 317),
    (11, 0, 'move', 450, 350, 833), (12, 1, 'move', 1050, 350, 833), (13, 2, 'move', 1150, 720, 833),
    (14, 3, 'move', 750, 900, 833), (15, 4, 'move', 400, 720, 833),
    (16, 0, 'up', 450, 350, 850), (17, 1, 'up', 1050, 350, 850),
    (18, 2, 'up', 1150, 720, 883), (19, 3, 'up', 750, 900, 883), (20, 4, 'up', 400, 720, 883),
    (21, 0, 'down', 1410, 160, 950), (22, 0, 'up', 1410, 160, 967);

SELECT count(*) = 12 FROM toques WHERE idEjercicio = 0 AND orden = 1;
SELECT count(*) = 12 FROM toques v JOIN tapping e USING (n, finger, phase, x, y, t) WHERE v.idEjercicio = 0 AND v.orden = 1;
SELECT count(*) = 17 FROM toques WHERE idEjercicio = 2;
SELECT count(*) = 17 FROM toques v JOIN pinch e USING (n, finger, phase, x, y, t) WHERE v.idEjercicio = 2;
SELECT count(*) = 22 FROM toques WHERE idEjercicio = 3;
SELECT count(*) = 22 FROM toques v JOIN extension e USING (n, finger, phase, x, y, t) WHERE v.idEjercicio = 3;
-- The second tapping run: two taps at (700, 700), each a landing and a lift.
SELECT count(*) = 4 AND sum(phase = 'down') = 2 AND min(x) = 700 AND max(y) = 700 FROM toques WHERE idEjercicio = 0 AND orden = 2;
-- Coordination: 32 points, each pressed once, from the first landing in frame 215
-- (3583.3 - 3490 = 93 ms) to the lift that completes the 32nd point in frame 278
-- (4633.3 - 3490 = 1143 ms); nothing after it.
SELECT count(*) = 64 AND sum(phase = 'down') = 32 AND sum(phase = 'up') = 32 FROM toques WHERE idEjercicio = 5;
SELECT t = 93 AND phase = 'down' FROM toques WHERE idEjercicio = 5 AND n = 1;
SELECT t = 1143 AND phase = 'up' FROM toques WHERE idEjercicio = 5 AND n = 64;
-- Finger movements and the drawings keep every touch, landing before lifting, in time order.
SELECT count(*) = 20 FROM toques WHERE idEjercicio = 1;
SELECT count(*) > 0 FROM toques WHERE idEjercicio = 4;
SELECT count(*) = 0 FROM toques a JOIN toques b ON a.idEjercicio = b.idEjercicio AND a.orden = b.orden AND b.n = a.n + 1
    WHERE b.t < a.t OR a.t < 0;
SELECT count(*) = 0 FROM toques WHERE x < 0 OR x > 1620 OR y < 0 OR y > 1080;
-- Quality: one row per measured run, with the chosen 10.1" density, no stall, nothing
-- ignored, and the fingertips of the pinch (2) and the flexion-extension (5).
SELECT count(*) = 7 FROM RunQuality q JOIN corridas c USING (run);
SELECT count(*) = 7 FROM RunQuality q JOIN corridas c USING (run)
    WHERE abs(q.density - 192.772) < 1e-3 AND q.densitySource = 'chosen' AND q.stalledFrames = 0 AND q.ignoredTouches = 0;
SELECT group_concat(coalesce(q.fingertips, '-'), ',') = '-,-,-,2,5,-,-'
    FROM (SELECT q.fingertips FROM RunQuality q JOIN corridas c USING (run) ORDER BY c.run) q;

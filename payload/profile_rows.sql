-- The fifty starter profiles, inserted in profile_id order in one statement.
-- Profiles 1, 2, 3 and 9 are spelled out; all others follow from rules.
-- Temperatures and controller terms are written as reals so that they are
-- stored as reals whatever the column affinity would make of them.

WITH RECURSIVE
    -- Profile numbers 1 to 50 and phases 1 to 10.
    numbers(number) AS (
        SELECT 1 UNION ALL SELECT number + 1 FROM numbers WHERE number < 50
    ),
    phases(k) AS (
        SELECT 1 UNION ALL SELECT k + 1 FROM phases WHERE k < 10
    ),

    -- Rows 1 to 47 carry profiles 4 to 50; rows 48 to 50 carry profiles 1 to 3.
    header(id, number, sample_rate, proportional, differential, integral, title) AS (
        SELECT 48, 1, 1000, 8.0, 250.0, 0.0, 'Eutectic Sn/Pb RFMD devices' UNION ALL
        SELECT 49, 2, 1000, 7.0, 250.0, 1.0, 'Pb free RFMD devices'        UNION ALL
        SELECT 50, 3, 1000, 7.0, 250.0, 0.0, 'Kester lead free'            UNION ALL
        SELECT  1, 4, 1000, 1.0,   1.0, 1.0, 'Test profile'                UNION ALL
        SELECT  2, 5, 1000, 3.0, 200.0, 0.0, 'Profile description'         UNION ALL
        SELECT  3, 6, 1000, 5.0, 300.0, 0.0, 'Profile description'         UNION ALL
        SELECT  4, 7, 1000, 8.0, 250.0, 0.0, 'Profile description'         UNION ALL
        SELECT  5, 8, 1000, 8.0, 250.0, 0.0, 'Profile description'         UNION ALL
        SELECT  6, 9, 1000, 6.0, 200.0, 0.0, 'Joren Dravik'                UNION ALL
        SELECT number - 3, number, 500, 1.0, 1.0, 1.0, 'Profile description'
            FROM numbers WHERE number >= 10
    ),

    -- Phases of profiles 1, 2, 3 and 9: begin and end temperature, time, fan speed.
    listed_phase(number, k, begin_temperature, end_temperature, time, fanspeed) AS (
        VALUES
        (1,  1,  25.0, 135.0,  18, 100), (2,  1,  25.0, 150.0,  20, 100),
        (1,  2, 135.0, 155.0,  20, 100), (2,  2, 150.0, 200.0, 100, 100),
        (1,  3, 155.0, 183.0,  40, 100), (2,  3, 200.0, 220.0,  13, 100),
        (1,  4, 183.0, 225.0,  60, 100), (2,  4, 220.0, 260.0,  60, 100),
        (1,  5, 225.0, 240.0,  15, 100), (2,  5, 260.0, 270.0,  15, 100),
        (1,  6, 240.0, 225.0,  15, 100), (2,  6, 270.0, 260.0,  15, 100),
        (1,  7, 225.0, 183.0,  60, 100), (2,  7, 260.0, 220.0,  60, 100),
        (1,  8, 183.0,  25.0,  31, 100), (2,  8, 220.0,  25.0,  20, 100),
        (1,  9,   0.0,   0.0,   0, 100), (2,  9,   0.0,   0.0,   0,   0),
        (1, 10,   0.0,   0.0,   0, 100), (2, 10,   0.0,   0.0,   0,   0),

        (3,  1,  50.0, 155.0, 100, 100), (9,  1,  25.0, 150.0, 240, 100),
        (3,  2, 155.0, 155.0,  60, 100), (9,  2, 150.0, 180.0,  90, 100),
        (3,  3, 155.0, 183.0,   0, 100), (9,  3, 180.0, 190.0,  60, 100),
        (3,  4, 183.0, 225.0,   0, 100), (9,  4, 190.0, 180.0,  60, 100),
        (3,  5, 225.0, 240.0,   0, 100), (9,  5, 180.0,  25.0, 120, 100),
        (3,  6, 240.0, 225.0,   0, 100), (9,  6,   0.0,   0.0,   0,   0),
        (3,  7, 225.0, 183.0,   0, 100), (9,  7,   0.0,   0.0,   0,   0),
        (3,  8, 183.0,  25.0,   0, 100), (9,  8,   0.0,   0.0,   0,   0),
        (3,  9,   0.0,   0.0,   0,   0), (9,  9,   0.0,   0.0,   0,   0),
        (3, 10,   0.0,   0.0,   0,   0), (9, 10,   0.0,   0.0,   0,   0)
    ),

    -- Begin temperatures of the first nine phases of profile 8.
    ramp8(k, temperature) AS (
        VALUES (1, 40.0), (2, 50.0), (3, 80.0), (4, 120.0), (5, 150.0),
               (6, 180.0), (7, 210.0), (8, 240.0), (9, 270.0)
    ),

    -- Phases of every other profile, by rule.
    rule_phase(number, k, begin_temperature, end_temperature, time, fanspeed) AS (
        SELECT 4, k, 45.0 + 5 * k, 50.0 + 5 * k, 10, CASE k % 2 WHEN 1 THEN 50 ELSE 100 END
            FROM phases UNION ALL
        SELECT 5, k, 45.0, 45.0, 30, 50
            FROM phases UNION ALL
        SELECT 6, k, 10.0 + 10 * k, 20.0 + 10 * k, 30, 50
            FROM phases UNION ALL
        SELECT 7, k, CASE k WHEN 1 THEN 20.0 ELSE 250.0 END,
                     CASE k WHEN 1 THEN 20.0 ELSE 250.0 END, 30, 50
            FROM phases UNION ALL
        SELECT 8, k, temperature, temperature + 2.0, 60, 50
            FROM ramp8 UNION ALL
        SELECT 8, 10, 0.0, 0.0, 0, 50 UNION ALL
        SELECT number, k, 0.0, 0.0, 0, 50
            FROM numbers, phases WHERE number >= 10
    ),

    -- Every phase of every profile with its name; profile 1 names its phases
    -- "Phase 11", "Phase 21", ... "Phase 101".
    phase(number, k, name, begin_temperature, end_temperature, time, fanspeed) AS (
        SELECT number, k,
               'Phase ' || k || CASE number WHEN 1 THEN '1' ELSE '' END,
               begin_temperature, end_temperature, time, fanspeed
            FROM (SELECT * FROM listed_phase UNION ALL SELECT * FROM rule_phase)
    )

INSERT INTO profile
SELECT h.id, h.number, h.sample_rate, h.proportional, h.differential, h.integral,
       printf('%2d : %s', h.number, h.title),
       p1.name,  p1.begin_temperature,  p1.end_temperature,  p1.time,  p1.fanspeed,
       p2.name,  p2.begin_temperature,  p2.end_temperature,  p2.time,  p2.fanspeed,
       p3.name,  p3.begin_temperature,  p3.end_temperature,  p3.time,  p3.fanspeed,
       p4.name,  p4.begin_temperature,  p4.end_temperature,  p4.time,  p4.fanspeed,
       p5.name,  p5.begin_temperature,  p5.end_temperature,  p5.time,  p5.fanspeed,
       p6.name,  p6.begin_temperature,  p6.end_temperature,  p6.time,  p6.fanspeed,
       p7.name,  p7.begin_temperature,  p7.end_temperature,  p7.time,  p7.fanspeed,
       p8.name,  p8.begin_temperature,  p8.end_temperature,  p8.time,  p8.fanspeed,
       p9.name,  p9.begin_temperature,  p9.end_temperature,  p9.time,  p9.fanspeed,
       p10.name, p10.begin_temperature, p10.end_temperature, p10.time, p10.fanspeed
FROM header AS h
JOIN phase AS p1  ON p1.number  = h.number AND p1.k  = 1
JOIN phase AS p2  ON p2.number  = h.number AND p2.k  = 2
JOIN phase AS p3  ON p3.number  = h.number AND p3.k  = 3
JOIN phase AS p4  ON p4.number  = h.number AND p4.k  = 4
JOIN phase AS p5  ON p5.number  = h.number AND p5.k  = 5
JOIN phase AS p6  ON p6.number  = h.number AND p6.k  = 6
JOIN phase AS p7  ON p7.number  = h.number AND p7.k  = 7
JOIN phase AS p8  ON p8.number  = h.number AND p8.k  = 8
JOIN phase AS p9  ON p9.number  = h.number AND p9.k  = 9
JOIN phase AS p10 ON p10.number = h.number AND p10.k = 10
ORDER BY h.id;

-- The clinic's shared rows. Every row is keyed by the global id its tablet gave it; a
-- change number from one sequence, taken while the pushing transaction holds the sync
-- lock, tells a tablet what it has not pulled yet.
CREATE SEQUENCE marevo_change;

CREATE TABLE patient (
    guid uuid PRIMARY KEY,
    tablet text NOT NULL,
    nombre text NOT NULL,
    fecha_nacimiento text,
    sexo integer,
    fecha text,
    patologia text,
    observaciones text,
    activo integer NOT NULL DEFAULT 1,
    edited_at bigint NOT NULL,
    edited_by text NOT NULL,
    deleted boolean NOT NULL DEFAULT false,
    change bigint NOT NULL
);
CREATE UNIQUE INDEX patient_name ON patient (nombre) WHERE NOT deleted;
CREATE INDEX patient_change ON patient (change);

-- The versions of a patient that lost to a later edit.
CREATE TABLE patient_history (
    id bigserial PRIMARY KEY,
    guid uuid NOT NULL,
    nombre text NOT NULL,
    fecha_nacimiento text,
    sexo integer,
    fecha text,
    patologia text,
    observaciones text,
    activo integer,
    edited_at bigint NOT NULL,
    edited_by text NOT NULL,
    kept_at timestamptz NOT NULL DEFAULT now()
);

CREATE TABLE session (
    guid uuid PRIMARY KEY,
    patient uuid NOT NULL,
    tablet text NOT NULL,
    lista_de_juegos text,
    brazo text,
    observaciones text,
    finalizado text,
    fecha text,
    deleted boolean NOT NULL DEFAULT false,
    change bigint NOT NULL
);
CREATE INDEX session_change ON session (change);

CREATE TABLE run (
    guid uuid PRIMARY KEY,
    session uuid NOT NULL,
    tablet text NOT NULL,
    id_ejercicio integer NOT NULL,
    resultados text,
    -- The run's rows of the tablet's side tables (its touch log, its quality flags),
    -- packed as the tablet wrote them.
    extras bytea,
    deleted boolean NOT NULL DEFAULT false,
    change bigint NOT NULL
);
CREATE INDEX run_change ON run (change);
-- Touch logs are packed binary that compresses poorly; storing them as they are saves the
-- server the work of trying on every push.
ALTER TABLE run ALTER COLUMN extras SET STORAGE EXTERNAL;

-- The pictures a run refers to (the drawings), by the file name the tablet gave them.
CREATE TABLE capture (
    run uuid NOT NULL,
    name text NOT NULL,
    bytes bytea NOT NULL,
    change bigint NOT NULL,
    PRIMARY KEY (run, name)
);
CREATE INDEX capture_change ON capture (change);
ALTER TABLE capture ALTER COLUMN bytes SET STORAGE EXTERNAL;

-- Per patient settings of the screens (such as the affected side), by key.
CREATE TABLE patient_setting (
    patient uuid NOT NULL,
    key text NOT NULL,
    value text,
    edited_at bigint NOT NULL,
    change bigint NOT NULL,
    PRIMARY KEY (patient, key)
);
CREATE INDEX patient_setting_change ON patient_setting (change);

-- Two patients made on two tablets under one name: the second was renamed.
CREATE TABLE name_notice (
    id bigserial PRIMARY KEY,
    first_patient uuid NOT NULL,
    second_patient uuid NOT NULL,
    first_name text NOT NULL,
    second_name text NOT NULL,
    change bigint NOT NULL
);
CREATE INDEX name_notice_change ON name_notice (change);

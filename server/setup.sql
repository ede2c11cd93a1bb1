-- Creates the clinic's sync database and the role the tablets log in as. Run once, as a
-- PostgreSQL superuser, with the role's password given on the command line:
--   sudo -u postgres psql -v ON_ERROR_STOP=1 -v password="'CHOOSE-ONE'" -f server/setup.sql
-- The role owns only the schema "marevo" of the database "marevo": it can read and write
-- the sync tables (and make them on first contact), and nothing else.
CREATE ROLE marevo_tablet LOGIN PASSWORD :password NOCREATEDB NOCREATEROLE NOINHERIT;
CREATE DATABASE marevo;
REVOKE ALL ON DATABASE marevo FROM PUBLIC;
GRANT CONNECT ON DATABASE marevo TO marevo_tablet;
\connect marevo
REVOKE ALL ON SCHEMA public FROM PUBLIC;
CREATE SCHEMA marevo AUTHORIZATION marevo_tablet;
ALTER ROLE marevo_tablet IN DATABASE marevo SET search_path = marevo;

-- A file stands where the folder of exported results would go, so no export can be written.
SELECT writefile(replace(file, 'dudodacionManos.db', 'Reports_Excel'), 'not a folder') FROM pragma_database_list WHERE name = 'main';

-- The mark stays beside the patient, in a table of its own; User keeps its columns.
SELECT COUNT(*) = 1 FROM PatientAffectedArm WHERE idUser = 1 AND brazo = 'D';
SELECT COUNT(*) = 9 FROM pragma_table_info('User');

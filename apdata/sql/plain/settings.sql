-- Written by tools/dbmodel/generate.py; change model.py or sample.py there and run it again.
-- The one row of ka管理 in every main database.

Insert Into ka管理 (no管理, bo記号統一, sz重複敬称, sa敬称SPC) Values (1, 0, '様,殿,先生,御中', '1');

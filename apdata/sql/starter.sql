-- Written by tools/dbmodel/generate.py; change model.py or sample.py there and run it again.
-- Masters an empty main database starts with (Zelta, Moto); the practice database has its own.

Insert Into ms敬称 (sk敬称, sz補足, gs並順) Values ('様', '', 10);
Insert Into ms敬称 (sk敬称, sz補足, gs並順) Values ('殿', '', 20);
Insert Into ms敬称 (sk敬称, sz補足, gs並順) Values ('先生', '', 30);
Insert Into ms敬称 (sk敬称, sz補足, gs並順) Values ('御中', '', 40);
Insert Into ms連絡 (sk連絡, sz補足, gs並順) Values ('自宅', '', 10);
Insert Into ms連絡 (sk連絡, sz補足, gs並順) Values ('勤務先', '', 20);
Insert Into ms連絡 (sk連絡, sz補足, gs並順) Values ('実家', '', 30);

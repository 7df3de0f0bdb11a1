-- Written by tools/dbmodel/generate.py; change model.py or sample.py there and run it again.
-- Rows of dbUsr and dbTable: local database only.

-- sm配置 lists the columns of each local copy; the staff name is found there.
Insert Into dbUsr (boPfx, sm参照, sm外部, sm配置) Values (0, 'ms担当,ms区分1,ms区分2,ms敬称,ms連絡', '', 'ms担当=担当,担当名,並順,:ms区分1=区分1,並順,:ms区分2=区分2,並順,:ms敬称=敬称,並順,:ms連絡=連絡区分,並順,:');

-- A non-empty sFlds makes the table a reference table copied to every terminal.
Insert Into dbTable (sTbl, sKey, sFlds, sName, gSort) Values ('ms個人', '個人No', '', '氏名', 1);
Insert Into dbTable (sTbl, sKey, sFlds, sName, gSort) Values ('tb連絡先', '連絡先No', '', '', 2);
Insert Into dbTable (sTbl, sKey, sFlds, sName, gSort) Values ('tb賀状履歴', '年次', '', '', 3);
Insert Into dbTable (sTbl, sKey, sFlds, sName, gSort) Values ('rt備考', 'no備考', '', '', 4);
Insert Into dbTable (sTbl, sKey, sFlds, sName, gSort) Values ('msMbx', 'noMbx', '', '', 5);
Insert Into dbTable (sTbl, sKey, sFlds, sName, gSort) Values ('ms担当', '担当', '担当,担当名,並順', '担当名', 6);
Insert Into dbTable (sTbl, sKey, sFlds, sName, gSort) Values ('ms区分1', '区分1', '区分1,並順', '', 7);
Insert Into dbTable (sTbl, sKey, sFlds, sName, gSort) Values ('ms区分2', '区分2', '区分2,並順', '', 8);
Insert Into dbTable (sTbl, sKey, sFlds, sName, gSort) Values ('ms敬称', '敬称', '敬称,並順', '', 9);
Insert Into dbTable (sTbl, sKey, sFlds, sName, gSort) Values ('ms連絡', '連絡区分', '連絡区分,並順', '', 10);

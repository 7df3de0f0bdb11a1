-- Written by tools/dbmodel/generate.py; change model.py or sample.py there and run it again.
-- Rows of dbUsr and dbTable: local database only.

-- sm配置 lists the columns of each local copy; the staff name is found there.
Insert Into dbUsr (boPfx, sm参照, sm外部, sm配置) Values (1, 'ms担当,ms区分1,ms区分2,ms敬称,ms連絡', '', 'ms担当=sk担当,sz担当,gs並順,:ms区分1=sk区分1,gs並順,:ms区分2=sk区分2,gs並順,:ms敬称=sk敬称,gs並順,:ms連絡=sk連絡,gs並順,:');

-- A non-empty sFlds makes the table a reference table copied to every terminal.
Insert Into dbTable (sTbl, sKey, sFlds, sName, gSort) Values ('ms個人', 'no個人', '', 'sz個人', 1);
Insert Into dbTable (sTbl, sKey, sFlds, sName, gSort) Values ('tb連絡先', 'no連絡先', '', '', 2);
Insert Into dbTable (sTbl, sKey, sFlds, sName, gSort) Values ('tb賀状履歴', 'nk年次', '', '', 3);
Insert Into dbTable (sTbl, sKey, sFlds, sName, gSort) Values ('rt備考', 'no備考', '', '', 4);
Insert Into dbTable (sTbl, sKey, sFlds, sName, gSort) Values ('msMbx', 'noMbx', '', '', 5);
Insert Into dbTable (sTbl, sKey, sFlds, sName, gSort) Values ('ms担当', 'sk担当', 'sk担当,sz担当,gs並順', 'sz担当', 6);
Insert Into dbTable (sTbl, sKey, sFlds, sName, gSort) Values ('ms区分1', 'sk区分1', 'sk区分1,gs並順', '', 7);
Insert Into dbTable (sTbl, sKey, sFlds, sName, gSort) Values ('ms区分2', 'sk区分2', 'sk区分2,gs並順', '', 8);
Insert Into dbTable (sTbl, sKey, sFlds, sName, gSort) Values ('ms敬称', 'sk敬称', 'sk敬称,gs並順', '', 9);
Insert Into dbTable (sTbl, sKey, sFlds, sName, gSort) Values ('ms連絡', 'sk連絡', 'sk連絡,gs並順', '', 10);

-- Written by tools/dbmodel/generate.py; change model.py or sample.py there and run it again.
-- Schema of the local database uLocal (boPfx 0).

-- Installation options: one row.
Create Table dbUsr (
  boPfx Byte Default 1,
  sm参照 Memo Default '',
  sm外部 Memo Default '',
  sm配置 Memo Default ''
);

-- One row per business table; a non-empty sFlds makes it a reference table.
Create Table dbTable (
  sTbl Text(50) Not Null Constraint PrimaryKey Primary Key,
  sKey Text(50) Default '',
  sFlds Text(255) Default '',
  sName Text(50) Default '',
  gSort Single Default 0
);

-- One row per table and column: caption, key mark, master, entry attribute.
Create Table dbField (
  sTbl Text(50) Not Null,
  sField Text(50) Not Null,
  sPkey Text(2) Default '',
  sFKey Text(50) Default '',
  sLabel Text(50) Default '',
  sLnh Text(4) Default '',
  gSort Single Default 0,
  Constraint PrimaryKey Primary Key (sTbl, sField)
);

-- One row per column name: prefix, default caption, format, IME mode.
Create Table dbDomn (
  sDomn Text(50) Not Null Constraint PrimaryKey Primary Key,
  sPfx Text(2) Default '',
  sLabel Text(50) Default '',
  sFrmt Text(50) Default '',
  iIME Integer Default 0,
  gSort Single Default 0
);

-- Settings of this terminal: one row, written by the database settings window.
Create Table ka共有 (
  no共有 Long Not Null Constraint PrimaryKey Primary Key,
  sa端末 Text(32) Default '',
  boSync Byte Default 0,
  boCmpct Byte Default 0,
  boAskLC Byte Default 0,
  inTimeOut Integer Default 30,
  saSyDB Text(255) Default '',
  no更新 Long Default 0,
  nsLcSz Long Default 0,
  sa端末PC Text(255) Default '',
  sm端末場所 Memo Default '',
  sa端末所在 Text(255) Default '',
  sa端末ID Text(64) Default '',
  sm端末歴 Memo Default ''
);

-- Carry-over and pass-through fields per job and slip part.
Create Table ka繰越 (
  skJob Text(50) Not Null,
  saDnp Text(10) Not Null,
  saCrry Text(255) Default '',
  Constraint PrimaryKey Primary Key (skJob, saDnp)
);

-- Stored layouts and settings per window key.
Create Table ka表示巾 (
  sk表 Text(100) Not Null Constraint PrimaryKey Primary Key,
  sm巾設定 Memo Default '',
  smXML Memo Default ''
);

-- Stored column widths per reference list.
Create Table ka参照巾 (
  skFds Text(255) Not Null Constraint PrimaryKey Primary Key,
  sm巾設定 Memo Default ''
);

-- Named filters of the list windows.
Create Table kaFilter (
  saJob Text(50) Not Null,
  saFilter Text(50) Not Null,
  smJkn Memo Default '',
  smFds Memo Default '',
  boDef Byte Default 0,
  sm巾設定 Memo Default '',
  Constraint PrimaryKey Primary Key (saJob, saFilter)
);

-- Print settings per job.
Create Table ka帳票 (
  skJob Text(50) Not Null Constraint PrimaryKey Primary Key,
  saPrin Text(255) Default '',
  sa用紙 Text(50) Default '',
  sa余白 Text(50) Default '',
  in方向 Integer Default 0,
  in調整 Integer Default 0
);

-- The batch log; each line begins with its date, so old lines are found by text.
Create Table zLOG (
  noMsg Counter Not Null Constraint PrimaryKey Primary Key,
  sMsg Text(255) Default ''
);

-- Category codes of every sb column; the group is the column name without its prefix.
Create Table kb区分 (
  sk群 Text(20) Not Null,
  no区分 Long Default 0,
  sb区分 Text(12) Not Null,
  sz区分 Text(20) Default '',
  Constraint PrimaryKey Primary Key (sk群, sb区分)
);

-- Local copy of ms担当, refilled by the client synchronisation.
Create Table ms担当 (
  担当 Text(10) Not Null Constraint PrimaryKey Primary Key,
  担当名 Text(30) Default '',
  並順 Single Default 0
);

-- Local copy of ms区分1, refilled by the client synchronisation.
Create Table ms区分1 (
  区分1 Text(20) Not Null Constraint PrimaryKey Primary Key,
  並順 Single Default 0
);

-- Local copy of ms区分2, refilled by the client synchronisation.
Create Table ms区分2 (
  区分2 Text(20) Not Null Constraint PrimaryKey Primary Key,
  並順 Single Default 0
);

-- Local copy of ms敬称, refilled by the client synchronisation.
Create Table ms敬称 (
  敬称 Text(10) Not Null Constraint PrimaryKey Primary Key,
  並順 Single Default 0
);

-- Local copy of ms連絡, refilled by the client synchronisation.
Create Table ms連絡 (
  連絡区分 Text(20) Not Null Constraint PrimaryKey Primary Key,
  並順 Single Default 0
);

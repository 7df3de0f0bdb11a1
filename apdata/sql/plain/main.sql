-- Written by tools/dbmodel/generate.py; change model.py or sample.py there and run it again.
-- Schema of a main database (boPfx 0): Zelta, Moto and the practice database.

-- Number counters: the last number handed out per table; a missing row counts as 1000.
Create Table ka伝票 (
  sk伝票 Text(50) Not Null Constraint PrimaryKey Primary Key,
  no伝票 Long Default 0
);

-- Change log of the reference tables, replayed by every terminal.
Create Table km更新 (
  no更新 Long Not Null Constraint PrimaryKey Primary Key,
  sb更新 Text(4) Default '',
  sa表名 Text(50) Default '',
  sk登録 Text(50) Default '',
  sa条件 Text(255) Default '',
  dy更新 DateTime Default Now()
);

-- Synchronisation log.
Create Table km同期 (
  no同期 Long Not Null Constraint PrimaryKey Primary Key,
  sb更新 Text(4) Default '',
  sa表名 Text(50) Default '',
  sk登録 Text(50) Default '',
  sa更新 Text(20) Default '',
  dy登録 DateTime
);

-- Installation settings shared by all terminals: one row, one column per setting.
Create Table ka管理 (
  no管理 Long Not Null Constraint PrimaryKey Primary Key,
  bo記号統一 Byte Default 0,
  sz重複敬称 Text(255) Default '',
  sa敬称SPC Text(1) Default '',
  更新 DateTime
);

-- Terminal names in use on this database: a data folder registers its name (with its id) when it first connects, so that no two terminals hold records under one name; a name it no longer uses is let go once no record is held under it.
Create Table ka端末 (
  sa端末 Text(32) Not Null Constraint PrimaryKey Primary Key,
  sa端末ID Text(64) Default ''
);

-- Category codes of every sb column; the group is the column name without its prefix.
Create Table kb区分 (
  sk群 Text(20) Not Null,
  no区分 Long Default 0,
  sb区分 Text(12) Not Null,
  sz区分 Text(20) Default '',
  Constraint PrimaryKey Primary Key (sk群, sb区分)
);

-- The memo document of a record, as bytes.
Create Table rt備考 (
  no備考 Long Not Null Constraint PrimaryKey Primary Key,
  ob備考 LongBinary,
  no版 Long Default 0
);

-- Messages kept per document; the same columns as the program creates when it is missing.
Create Table msMbx (
  noMbx Long Not Null Constraint PrimaryKey Primary Key,
  sa文書 Text(1) Default '',
  no文書 Long Default 0,
  sz表題 Text(50) Default '',
  st文書 Memo Default '',
  dy登録 DateTime,
  dy更新 DateTime Default Now(),
  no版 Long Default 0
);
Create Index saDoc On msMbx (sa文書, no文書);

-- Persons; one row each, numbered from 1001.
Create Table ms個人 (
  個人No Long Not Null Constraint PrimaryKey Primary Key,
  氏名 Text(30) Default '',
  フリガナ Text(30) Default '',
  勤務先 Text(40) Default '',
  事業所 Text(40) Default '',
  肩書 Text(30) Default '',
  敬称 Text(10) Default '',
  郵便番号 Text(8) Default '',
  住所1 Text(50) Default '',
  住所2 Text(50) Default '',
  住所補足 Text(50) Default '',
  電話 Text(20) Default '',
  FAX Text(20) Default '',
  MAIL Text(80) Default '',
  地図URL Text(255) Default '',
  担当 Text(10) Default '',
  区分1 Text(20) Default '',
  区分2 Text(20) Default '',
  継承 Text(12) Default '',
  継承補足 Text(50) Default '',
  要確認 Byte Default 0,
  キーワード Text(50) Default '',
  登録補足 Text(100) Default '',
  補足 Text(100) Default '',
  中元 Byte Default 0,
  中元U Byte Default 0,
  歳暮 Byte Default 0,
  歳暮U Byte Default 0,
  年賀 Byte Default 0,
  年賀U Byte Default 0,
  暑中 Byte Default 0,
  暑中U Byte Default 0,
  喪中 Byte Default 0,
  喪中補足 Text(50) Default '',
  賀状補足 Text(100) Default '',
  備考No Long Default 0,
  排他 Text(32) Default '',
  更新 DateTime Default Now(),
  no版 Long Default 0
);
Create Index 個人_かな On ms個人 (フリガナ);
Create Index 個人_ふりがな On ms個人 (KanaFold(フリガナ));
Create Index 個人_排他 On ms個人 (排他);

-- Further addresses of a person; deleted with the person.
Create Table tb連絡先 (
  連絡先No Long Not Null Constraint PrimaryKey Primary Key,
  個人No Long Default 0,
  連絡区分 Text(20) Default '',
  勤務先 Text(40) Default '',
  事業所 Text(40) Default '',
  肩書 Text(30) Default '',
  電話 Text(20) Default '',
  郵便番号 Text(8) Default '',
  住所1 Text(50) Default '',
  住所2 Text(50) Default '',
  届先G Byte Default 0,
  届先L Byte Default 0,
  並順 Single Default 0,
  更新 DateTime Default Now(),
  no版 Long Default 0
);
Create Index 連絡先_個人 On tb連絡先 (個人No);

-- Greeting flags as they stood at each annual update; deleted with the person.
Create Table tb賀状履歴 (
  年次 Long Not Null,
  個人No Long Not Null,
  中元 Byte Default 0,
  中元U Byte Default 0,
  歳暮 Byte Default 0,
  歳暮U Byte Default 0,
  年賀 Byte Default 0,
  年賀U Byte Default 0,
  暑中 Byte Default 0,
  暑中U Byte Default 0,
  喪中 Byte Default 0,
  喪中補足 Text(50) Default '',
  賀状補足 Text(100) Default '',
  Constraint PrimaryKey Primary Key (年次, 個人No)
);
Create Index 賀状履歴_個人 On tb賀状履歴 (個人No);

-- Staff in charge of persons.
Create Table ms担当 (
  担当 Text(10) Not Null Constraint PrimaryKey Primary Key,
  担当名 Text(30) Default '',
  補足 Text(100) Default '',
  並順 Single Default 0,
  更新 DateTime Default Now(),
  no版 Long Default 0
);

-- Codes of 区分1; a code is its own display text.
Create Table ms区分1 (
  区分1 Text(20) Not Null Constraint PrimaryKey Primary Key,
  補足 Text(100) Default '',
  並順 Single Default 0,
  更新 DateTime Default Now(),
  no版 Long Default 0
);

-- Codes of 区分2; a code is its own display text.
Create Table ms区分2 (
  区分2 Text(20) Not Null Constraint PrimaryKey Primary Key,
  補足 Text(100) Default '',
  並順 Single Default 0,
  更新 DateTime Default Now(),
  no版 Long Default 0
);

-- Codes of 敬称; a code is its own display text.
Create Table ms敬称 (
  敬称 Text(10) Not Null Constraint PrimaryKey Primary Key,
  補足 Text(100) Default '',
  並順 Single Default 0,
  更新 DateTime Default Now(),
  no版 Long Default 0
);

-- Codes of 連絡; a code is its own display text.
Create Table ms連絡 (
  連絡区分 Text(20) Not Null Constraint PrimaryKey Primary Key,
  補足 Text(100) Default '',
  並順 Single Default 0,
  更新 DateTime Default Now(),
  no版 Long Default 0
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

-- Written by tools/dbmodel/generate.py; change model.py or sample.py there and run it again.
-- Category codes (kb区分): in every main database and in the local one.

Insert Into kb区分 (sk群, no区分, sb区分, sz区分) Values ('継承', 1, '継続', '関係を継続');
Insert Into kb区分 (sk群, no区分, sb区分, sz区分) Values ('継承', 2, '後任', '後任者へ引継ぎ');
Insert Into kb区分 (sk群, no区分, sb区分, sz区分) Values ('継承', 3, '家族', 'ご家族へ引継ぎ');
Insert Into kb区分 (sk群, no区分, sb区分, sz区分) Values ('継承', 4, '終了', '引継ぎなし');
Insert Into kb区分 (sk群, no区分, sb区分, sz区分) Values ('更新', 1, '追加', '');
Insert Into kb区分 (sk群, no区分, sb区分, sz区分) Values ('更新', 2, '修正', '');
Insert Into kb区分 (sk群, no区分, sb区分, sz区分) Values ('更新', 3, '削除', '');

-- Settings and the controller/IC catalog delivered with the program.
CREATE TABLE config (variable TEXT PRIMARY KEY, content TEXT);
INSERT INTO config (variable, content) VALUES
  ('lag', 'cn'),
  ('p_save_path', '');

-- Controller models, in the order the new-project dialog lists them.
CREATE TABLE controller_class (id INTEGER PRIMARY KEY, name TEXT NOT NULL);
INSERT INTO controller_class (id, name) VALUES
  (1, 'QK-LINK-1'),
  (2, 'QK-SD-1'),
  (3, 'QK-SD-2'),
  (4, 'QK-SD-4'),
  (5, 'QK-SD-8'),
  (6, 'QK-SD-8N');

-- IC makers and their IC types, labelled in Chinese and English.
CREATE TABLE ic_company (id INTEGER PRIMARY KEY, company_cn TEXT, company_en TEXT);
INSERT INTO ic_company (id, company_cn, company_en) VALUES
  (1, 'DMX512', 'DMX512'),
  (2, 'WS(华彩威）', 'WS (Worldsemi)'),
  (3, 'UCS（联芯科）', 'UCS (UltraChip)'),
  (4, 'SM（明微）', 'SM (Sunmoon)'),
  (5, 'TM（天微）', 'TM (Titan Micro)'),
  (6, 'LDP（彩拓）', 'LDP (LDP)'),
  (7, '擎茂威', 'QMW');

CREATE TABLE ic_type (id INTEGER PRIMARY KEY, company_id INTEGER REFERENCES ic_company(id),
                      ic_type_cn TEXT, ic_type_en TEXT);
INSERT INTO ic_type (id, company_id, ic_type_cn, ic_type_en) VALUES
  (1, 1, '标准512通道', 'Standard 512 channels'),
  (2, 1, '扩展1536通道', 'Extended 1536 channels'),
  (3, 2, 'WS2811/2812', 'WS2811/2812'),
  (4, 2, 'WS2801', 'WS2801'),
  (5, 2, 'WS2821', 'WS2821'),
  (6, 3, 'UCS1903', 'UCS1903'),
  (7, 3, 'UCS2904', 'UCS2904'),
  (8, 4, 'SM16703', 'SM16703'),
  (9, 4, 'SM16716', 'SM16716'),
  (10, 5, 'TM1804', 'TM1804'),
  (11, 5, 'TM1814', 'TM1814'),
  (12, 6, 'LDP6803', 'LDP6803'),
  (13, 7, 'D705', 'D705'),
  (14, 7, 'D9813', 'D9813'),
  (15, 7, 'D9816', 'D9816'),
  (16, 7, 'D9823', 'D9823'),
  (17, 7, 'D9883', 'D9883');

-- The ICs each model drives. ic_type_n is the code the card writer checks and
-- stores in the file header: the byte-format models use the codes
-- 4, 13, 16, 17, 32, 52, 63 and the bit-plane model QK-SD-8 uses
-- 151, 152, 153, 154, 155, 158. ICs speaking the same protocol share a code.
-- ff_chip is the chip family code copied into the header as it is.
CREATE TABLE ic_protocol (ic_type_cn TEXT, ic_type_en TEXT, byte_code INTEGER,
                          plane_code INTEGER, ff_chip INTEGER);
INSERT INTO ic_protocol VALUES
  ('WS2811/2812', 'WS2811/2812', 4, 151, 1),
  ('UCS1903', 'UCS1903', 4, 151, 1),
  ('SM16703', 'SM16703', 4, 151, 1),
  ('TM1804', 'TM1804', 4, 151, 1),
  ('WS2821', 'WS2821', 13, 152, 2),
  ('TM1814', 'TM1814', 16, 153, 3),
  ('UCS2904', 'UCS2904', 16, 153, 3),
  ('WS2801', 'WS2801', 17, 154, 4),
  ('LDP6803', 'LDP6803', 32, 155, 5),
  ('SM16716', 'SM16716', 32, 155, 5),
  ('D705', 'D705', 52, 155, 6),
  ('D9813', 'D9813', 52, 155, 6),
  ('D9816', 'D9816', 52, 155, 6),
  ('D9823', 'D9823', 52, 155, 6),
  ('D9883', 'D9883', 52, 155, 6),
  ('标准512通道', 'Standard 512 channels', 63, 158, 7),
  ('扩展1536通道', 'Extended 1536 channels', 63, 158, 8);

CREATE TABLE controller_class_ic (id INTEGER PRIMARY KEY, controller_id INTEGER,
                                  ic_type_cn TEXT, ic_type_en TEXT, ic_type_n INTEGER,
                                  ff_chip INTEGER);
INSERT INTO controller_class_ic (controller_id, ic_type_cn, ic_type_en, ic_type_n, ff_chip)
  SELECT c.id, p.ic_type_cn, p.ic_type_en,
         CASE WHEN c.name = 'QK-SD-8' THEN p.plane_code ELSE p.byte_code END, p.ff_chip
  FROM controller_class c CROSS JOIN ic_protocol p
  ORDER BY c.id, p.rowid;
DROP TABLE ic_protocol;

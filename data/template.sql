-- The template every project database is copied from. Every key that the
-- program updates must exist here, since an update of a missing key does nothing.
CREATE TABLE config (variable TEXT PRIMARY KEY, content TEXT);
CREATE TABLE p_canvas (variable TEXT PRIMARY KEY, content TEXT);
CREATE TABLE TController (variable TEXT, content TEXT);

INSERT INTO config (variable, content) VALUES
  ('port_n', '0'),
  ('port_nmax', '0'),
  ('port_nmax_t', '0'),
  ('RGB_Class', '0'),
  ('controller_type', ''),
  ('controller_id', '0'),
  ('ic_type', ''),
  ('icn', '0'),
  ('ff_chip', '0'),
  ('pinlv', '800K'),
  ('program_depict', ''),
  ('Tcontroller_all', '0'),
  ('Tcontroller_N', '0'),
  ('rgb_TotalFrames', '0'),
  ('w_TotalFrames', '0'),
  ('y_TotalFrames', '0'),
  ('z_TotalFrames', '0'),
  ('maxr', '255'),
  ('maxg', '255'),
  ('maxb', '255'),
  ('maxw', '255'),
  ('rgbw_ord', '0'),
  ('pwm', '0');

INSERT INTO p_canvas (variable, content) VALUES
  ('w', '32'),
  ('h', '32');

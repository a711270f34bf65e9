function drawListNameMatcher(text) {
  'use strict';
  var lower = text.toLowerCase();
  var re = null;
  try { re = new RegExp(text, 'i'); } catch (e) { re = null; }
  return {
    regexp: re !== null,
    test: function (name) { return name.toLowerCase().indexOf(lower) >= 0 || (re !== null && re.test(name)); }
  };
}

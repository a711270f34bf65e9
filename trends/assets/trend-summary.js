// trends.html's filter: rows whose histogram and quantity hold every word typed, optionally failing only.
(function () {
  var filter = document.getElementById('filter'), only = document.getElementById('only-failing');
  var rows = Array.prototype.slice.call(document.querySelectorAll('tbody tr.row'));
  function apply() {
    var words = filter.value.toLowerCase().split(/\s+/).filter(Boolean);
    rows.forEach(function (r) {
      var name = r.getAttribute('data-name').toLowerCase();
      var shown = words.every(function (w) { return name.indexOf(w) >= 0; }) &&
                  (!only.checked || r.getAttribute('data-failing') !== '0');
      r.classList.toggle('hidden', !shown);
    });
  }
  filter.addEventListener('input', apply);
  only.addEventListener('change', apply);
})();

// Page turning for the book's own pages. The viewer gives its pages
// window.external; anywhere else the buttons do nothing.
function story() {
  try { return window.external && window.external.Story ? window.external.Story : null; }
  catch (e) { return null; }
}
function turn(move) {
  var s = story();
  if (!s) return false;
  try {
    if (move === 'next' && !s.Eof) s.Next();
    else if (move === 'prior' && !s.Bof) s.Prior();
    else if (move === 'nextChapter' && !s.Eof) s.NextChapter(1);
    else if (move === 'priorChapter' && !s.Bof) s.PriorChapter(1);
  } catch (e) { /* at an end of the book: stay */ }
  return false;
}
function showAbout() {
  try { window.external.ShowUserForm('About'); } catch (e) { }
  return false;
}

// Prints, as JSON, the X and Y values jcampconverter reads from each JCAMP-DX file named on the
// command line, with the block number each data block carries (null without one):
// {"<path>": [{"block": n, "x": [...], "y": [...]}, ...]} (a missing value as null).
// Used by tests/reference/impexp_roundtrip.py; needs `npm ci` in this folder.
import { readFileSync } from 'node:fs';
import { convert } from 'jcampconverter';

const out = {};
for (const path of process.argv.slice(2)) {
  // The converter reads point tables under their peak-table label.
  const text = readFileSync(path, 'utf8').replaceAll('##XYPOINTS=', '##PEAK TABLE=');
  const result = convert(text, { keepRecordsRegExp: /.*/ });
  out[path] = result.flatten
    .filter((entry) => entry.spectra.length > 0)
    .map((entry) => ({
      block: entry.info.BLOCKID ?? null,
      x: Array.from(entry.spectra[0].data.x),
      y: Array.from(entry.spectra[0].data.y),
    }));
}
console.log(JSON.stringify(out));

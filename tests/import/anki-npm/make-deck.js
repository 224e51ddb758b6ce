// Writes an Anki package with anki-apkg-export, a generator from the npm registry: a nested deck
// name, HTML, an entity, an image and a note whose question is only a sound.
//   node make-deck.js OUT.apkg
const fs = require('fs');
const AnkiExport = require('anki-apkg-export').default;

const apkg = new AnkiExport('Spanish::Animals');
// The smallest PNG there is: one transparent pixel.
const png = Buffer.from(
  'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNkYPhfDwAChwGA60e6kgAAAABJRU5ErkJggg==', 'base64');
apkg.addMedia('cat.png', png);
apkg.addCard('el perro', 'the dog');
apkg.addCard('la casa<br>(f.)', 'the <b>house</b> &amp; home', { tags: ['nouns'] });
apkg.addCard('el gato <img src="cat.png" />', 'the cat');
apkg.addCard('[sound:perro.mp3]', 'a bark');
apkg.save()
  .then((zip) => fs.writeFileSync(process.argv[2], zip, 'binary'))
  .catch((err) => {
    console.error(err.stack || err);
    process.exit(1);
  });

#pragma once
// INI files with the rules of Windows profile files, the format the
// accounting product and this program keep their settings in:
// - section and key names are compared without regard to case;
// - a value is the text after the first '=', with blanks and tabs trimmed at
//   both ends and one pair of enclosing quotes ("..." or '...') removed;
// - the first section of a name, and the first key of a name in it, count;
// - lines starting with ';' are comments;
// - the file is Windows-1252 text.
// Every call reads the file afresh, and every write goes straight to the
// file: the whole file is written to a temporary file that then replaces it,
// so a failure never leaves half a file. A write changes only the line of its
// key (or adds the lines it needs); every other line is kept byte for byte.
// A missing file reads as empty and is created by the first write.
#include <QString>
#include <QStringList>

namespace vivez {

class ArquivoIni {
public:
    explicit ArquivoIni(const QString& caminho) : m_caminho(caminho) {}
    const QString& caminho() const { return m_caminho; }

    QString leTexto(const QString& secao, const QString& chave, const QString& padrao = {}) const;
    // The value as a whole number (decimal, or hexadecimal "$1F"/"0x1F");
    // `padrao` when the key is missing or its value is not a number.
    int leInteiro(const QString& secao, const QString& chave, int padrao) const;
    // True when leInteiro gives a number other than 0 (so "1" is true, and a
    // value that is not a number gives `padrao`).
    bool leBool(const QString& secao, const QString& chave, bool padrao) const;

    // Each returns false, with erro() saying why, when the file cannot be written.
    bool escreveTexto(const QString& secao, const QString& chave, const QString& valor);
    bool escreveInteiro(const QString& secao, const QString& chave, int valor);
    bool escreveBool(const QString& secao, const QString& chave, bool valor); // "1" or "0"
    // Removes the key's line; nothing is written when the key does not exist.
    bool apagaChave(const QString& secao, const QString& chave);

    // True when the section holds at least one key.
    bool secaoExiste(const QString& secao) const;
    bool chaveExiste(const QString& secao, const QString& chave) const;
    // The names of the section's keys, in file order.
    QStringList leSecao(const QString& secao) const;

    QString erro() const { return m_erro; }

private:
    QString m_caminho;
    QString m_erro;
};

} // namespace vivez
